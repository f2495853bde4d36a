/*
 * Exercises a doubly linked list of 32-bit integers that keeps its own current element. The tests
 * fill a list through Append, place the current element with SeekTo, change the list, then compare
 * its contents with the expected values. Forward and Backward follow the two chains of links
 * separately, while first, last and current are also read directly, so a change to the list has to
 * keep all of these in step.
 */
#include "lists/int_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The values walked from first to last and back again; both directions must agree, so a broken
// previous link shows as well as a broken next link.
std::vector<int32_t> Forward(const IntList& list) {
    std::vector<int32_t> values;
    for (const IntListNode* node = list.first; node != nullptr; node = node->next) {
        values.push_back(node->value);
    }
    return values;
}

std::vector<int32_t> Backward(const IntList& list) {
    std::vector<int32_t> values;
    for (const IntListNode* node = list.last; node != nullptr; node = node->previous) {
        // Inserting at the front turns the last-to-first walk back into list order, so the result
        // compares directly with Forward.
        values.insert(values.begin(), node->value);
    }
    return values;
}

void Fill(IntList& list, std::initializer_list<int32_t> values) {
    for (int32_t value : values) {
        list.Append(value);
    }
}

TEST(IntListTest, AppendGivesEachNewElementItsIndex) {
    IntList list;
    EXPECT_EQ(list.Append(40), 0);
    EXPECT_EQ(list.Append(-7), 1);
    EXPECT_EQ(list.Append(40), 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Forward(list), (std::vector<int32_t>{40, -7, 40}));
    EXPECT_EQ(Backward(list), Forward(list));
    // Appending selects nothing: current stays null until a seek.
    EXPECT_EQ(list.current, nullptr);
}

TEST(IntListTest, RemoveCurrentRelinksAndMovesToTheFollowingElement) {
    struct Case {
        uint32_t index;
        std::vector<int32_t> left;
        bool currentAfter;
        int32_t currentValue;
    };
    const Case cases[] = {
        {0, {20, 30}, true, 20},  // the first: `first` moves on
        {1, {10, 30}, true, 30},  // a middle element
        {2, {10, 20}, false, 0},  // the last: `last` moves back, no current element
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        IntList list;
        Fill(list, {10, 20, 30});
        list.SeekTo(c.index);
        list.RemoveCurrent();
        EXPECT_EQ(Forward(list), c.left);
        EXPECT_EQ(Backward(list), c.left);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.current != nullptr, c.currentAfter);
        // The argument of CurrentValue is the answer when there is no current element. As -1 is
        // not in the list, it cannot be mistaken for a stored value.
        EXPECT_EQ(list.CurrentValue(-1), c.currentAfter ? c.currentValue : -1);
    }
}

TEST(IntListTest, RemovingTheOnlyElementEmptiesTheList) {
    IntList list;
    list.Append(5);
    list.SeekTo(0);
    list.RemoveCurrent();
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(list.Count(), 0);
    // The list is usable again afterwards.
    EXPECT_EQ(list.Append(6), 0);
    EXPECT_EQ(Backward(list), std::vector<int32_t>{6});
}

TEST(IntListTest, SeekingPastTheEndLeavesNoCurrentElementAndRemovesNothing) {
    IntList list;
    Fill(list, {1, 2});
    list.SeekTo(2);
    EXPECT_EQ(list.current, nullptr);
    list.RemoveCurrent();
    EXPECT_EQ(Forward(list), (std::vector<int32_t>{1, 2}));
    // The largest unsigned index, which would turn into -1 if the list handled it as a signed
    // number.
    list.SeekTo(0xFFFFFFFFu);
    EXPECT_EQ(list.current, nullptr);
}

TEST(IntListTest, RemoveAllEmptiesAndTheListCanBeFilledAgain) {
    IntList list;
    Fill(list, {3, 1, 4, 1, 5});
    // Selects an element first, so that RemoveAll has a current pointer to clear.
    list.SeekTo(3);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(list.current, nullptr);
    Fill(list, {9, 8});
    list.SeekTo(1);
    EXPECT_EQ(list.CurrentValue(), 8);
    EXPECT_EQ(Backward(list), (std::vector<int32_t>{9, 8}));
}

}  // namespace
