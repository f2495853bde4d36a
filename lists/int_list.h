// A small doubly linked list of 32-bit integers with a current position. The code generation
// draws colours from two of these, and each menu keeps its command numbers in one.
#pragma once

#include <cstdint>

struct IntListNode {
    int32_t value;
    IntListNode* previous;
    IntListNode* next;
};

class IntList {
public:
    IntList();
    // Frees every node still in the list.
    virtual ~IntList();
    IntList(const IntList&) = delete;
    IntList& operator=(const IntList&) = delete;

    // Adds value at the end; gives its index (the count before the call).
    int32_t Append(int32_t value);
    // Makes element index (counted from 0) the current one. An index at or past the end leaves
    // no current element instead of walking off the list.
    void SeekTo(uint32_t index);
    // Unlinks and frees the current element; the one after it becomes current (none at the end).
    // Nothing when there is no current element.
    void RemoveCurrent();
    // Empties the list; no current element afterwards.
    void RemoveAll();

    // The value at the current position, or fallback when there is none.
    int32_t CurrentValue(int32_t fallback = 0) const { return current != nullptr ? current->value : fallback; }
    int32_t Count() const { return count; }

    IntListNode* first;  // owned chain of nodes
    IntListNode* last;
    IntListNode* current;  // none when the list is empty or the position is off the end
    int32_t count;
};
