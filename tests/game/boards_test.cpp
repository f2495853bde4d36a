/*
 * Puts the board parts into known states, draws them on a canvas and compares the pixels found
 * with fixed coordinates. A sprite made without the fourth argument shows as a single spot at its
 * top left corner, so a list of spots tells both where and how often it was drawn. Spots stay on a
 * canvas, so a test that draws a second state takes a new one. y grows downwards, so higher rows
 * have smaller y.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/feedback_board.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/level_pips.h"
#include "game/peg_type.h"
#include "game/slot_cursor.h"
#include "tests/game/rules_test_support.h"

namespace {

using rulesTest::Canvas;
using rulesTest::Sorted;
using rulesTest::Spot;
using rulesTest::TestSprite;

// One colour for each kind of sprite, so that Find can pick out a single kind where several are
// drawn together.
constexpr uint16_t PEG = 0x101;
constexpr uint16_t BLACK = 0x202;
constexpr uint16_t WHITE = 0x201;
constexpr uint16_t CELL = 0x300;
constexpr uint16_t CURSOR = 0x400;
constexpr uint16_t PIP = 0x500;
constexpr uint16_t COVER = 0x600;

class BoardsTest : public ::testing::Test {
protected:
    Canvas canvas;
    // The sprites must stay declared before the pegs: members are initialised in declaration
    // order, and each peg calls its sprite's Get().
    TestSprite pegSprite{14, 13, PEG};
    TestSprite blackSprite{7, 7, BLACK};
    TestSprite whiteSprite{7, 7, WHITE};
    PegType peg{pegSprite.Get(), 14, 13, 1};
    PegType blackPeg{blackSprite.Get(), 7, 7, 1};
    PegType whitePeg{whiteSprite.Get(), 7, 7, 0};
};

TEST_F(BoardsTest, GuessRowsStandAtTheirTableHeightsAndOnlyRowsUpToTheCurrentOneDraw) {
    GuessBoard board(31, 20);
    for (int32_t row = 0; row < 10; ++row) {
        board.SetCurrentRow(row);
        // One peg a row, in slots 0, 1, 2, 3, 0 and so on. Row 6 uses slot 2, so its spot is at x
        // 31 + 20 * 2 = 71, y 96.
        board.SetSlot(row % 4, &peg);
    }
    board.SetCurrentRow(9);
    board.Draw(canvas.surface);
    const int32_t heights[10] = {196, 180, 163, 146, 130, 113, 96, 80, 63, 47};
    std::vector<Spot> expected;
    for (int32_t row = 0; row < 10; ++row) {
        expected.emplace_back(31 + 20 * (row % 4), heights[row]);
    }
    EXPECT_EQ(canvas.Find(PEG), Sorted(expected));

    Canvas lower;
    // Rows 3 to 9 still hold their pegs; they are not drawn only because they lie above the
    // current row.
    board.SetCurrentRow(2);
    board.Draw(lower.surface);
    EXPECT_EQ(lower.Find(PEG), Sorted({{31, 196}, {51, 180}, {71, 163}}));
}

TEST_F(BoardsTest, ClearEmptiesEveryRowAndReturnsToTheBottom) {
    GuessBoard board(31, 20);
    board.SetCurrentRow(4);
    board.SetSlot(1, &peg);
    board.Clear();
    EXPECT_EQ(board.currentRow, 0);
    // Draw stops at the current row, so it is raised to 9 to expose a peg left behind in row 4.
    board.SetCurrentRow(9);
    board.Draw(canvas.surface);
    EXPECT_EQ(canvas.CountDrawn(), 0);
}

TEST_F(BoardsTest, AdvanceReportsTheEndOfBothBoardsWithMinusOne) {
    GuessBoard guesses(31, 20);
    FeedbackBoard feedback;
    for (int32_t expected = 1; expected <= 9; ++expected) {
        EXPECT_EQ(guesses.Advance(), expected);
        EXPECT_EQ(feedback.Advance(), expected);
    }
    // Nine steps from 0 reached the last index, 9; a tenth gives -1 and leaves the index where it
    // is.
    EXPECT_EQ(guesses.Advance(), -1);
    EXPECT_EQ(feedback.Advance(), -1);
    EXPECT_EQ(guesses.currentRow, 9);
    EXPECT_EQ(feedback.currentCell, 9);
    // Indexes off the board are not taken.
    guesses.SetCurrentRow(10);
    feedback.SetCurrentCell(-1);
    EXPECT_EQ(guesses.currentRow, 9);
    EXPECT_EQ(feedback.currentCell, 9);
}

TEST_F(BoardsTest, CountFilledCountsOnlyTheCurrentRowsPegs) {
    GuessBoard board(31, 20);
    board.SetCurrentRow(1);
    // A peg in another row, which must not count while row 0 is current.
    board.SetSlot(0, &peg);
    board.SetCurrentRow(0);
    EXPECT_EQ(board.CountFilled(), 0);
    for (int32_t slot = 0; slot < 4; ++slot) {
        board.SetSlot(slot, &peg);
    }
    EXPECT_EQ(board.CountFilled(), 4);
    board.SetSlot(2, nullptr);
    EXPECT_EQ(board.CountFilled(), 3);
}

TEST_F(BoardsTest, FeedbackCellsAlternateSidesAndFillKeyPegPlacesBlacksFirst) {
    TestSprite cellSprite(14, 11, CELL);
    FeedbackBoard board;
    board.SetUp(14, 11, &blackPeg, &whitePeg, cellSprite.Get());
    board.Clear();
    board.Draw(canvas.surface);
    EXPECT_EQ(canvas.Find(CELL), std::vector<Spot>{Spot(112, 195)}) << "after Clear only cell 0's picture";

    // Places fill in the order lower left, lower right, upper left, upper right, blacks before
    // whites. With 3 and 3 the blacks leave only the upper right, so two whites are dropped.
    struct Case {
        int32_t blacks;
        int32_t whites;
        std::vector<Spot> blackPlaces;
        std::vector<Spot> whitePlaces;
    };
    // Cell 0 at (112, 195): places lower left (110, 201), lower right (120, 201), upper left
    // (110, 193), upper right (120, 193).
    const Case cases[] = {
        {2, 1, {{110, 201}, {120, 201}}, {{110, 193}}},
        {0, 0, {}, {}},
        {0, 4, {}, {{110, 193}, {120, 193}, {110, 201}, {120, 201}}},
        {3, 3, {{110, 193}, {110, 201}, {120, 201}}, {{120, 193}}},  // never more than four pegs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blacks << " blacks " << c.whites << " whites");
        Canvas cell;
        // The same board takes each case in turn, so 0 and 0 after 2 and 1 also shows that new
        // counts replace the old pegs.
        board.SetCounts(c.blacks, c.whites);
        board.Draw(cell.surface);
        EXPECT_EQ(cell.Find(BLACK), Sorted(c.blackPlaces));
        EXPECT_EQ(cell.Find(WHITE), Sorted(c.whitePlaces));
        EXPECT_EQ(cell.Find(CELL).size(), 1u);
    }

    Canvas all;
    board.SetCurrentCell(9);
    board.Draw(all.surface);
    EXPECT_EQ(all.Find(CELL), Sorted({{112, 195},
                                      {8, 179},
                                      {112, 162},
                                      {8, 146},
                                      {112, 129},
                                      {8, 112},
                                      {112, 95},
                                      {8, 79},
                                      {112, 62},
                                      {8, 46}}));
}

TEST_F(BoardsTest, SlotCursorWrapsBothWaysAndFramesTheSlot) {
    TestSprite cursorSprite(15, 14, CURSOR);
    SlotCursor cursor(cursorSprite.Get(), 15, 14);
    cursor.Next();  // before Place there are no slots: it stays put
    cursor.Previous();
    EXPECT_EQ(cursor.index, 0);

    cursor.Place(30, 195, 20, 4);
    cursor.Previous();
    EXPECT_EQ(cursor.index, 3);
    cursor.Next();
    EXPECT_EQ(cursor.index, 0);
    cursor.Next();
    cursor.Next();
    // Two steps from slot 0 give slot 2, at x 30 + 2 * 20 = 70.
    cursor.Draw(canvas.surface);
    EXPECT_EQ(canvas.Find(CURSOR), std::vector<Spot>{Spot(70, 195)});

    // Only a new y is passed; the start x of 30 given to Place still holds.
    cursor.ResetToRow(179);
    EXPECT_EQ(cursor.index, 0);
    Canvas reset;
    cursor.Draw(reset.surface);
    EXPECT_EQ(reset.Find(CURSOR), std::vector<Spot>{Spot(30, 179)});
}

TEST_F(BoardsTest, LevelPipsShowValuePlusOnePips) {
    TestSprite pipSprite(8, 8, PIP);
    struct Case {
        int32_t x, y, step, vertical, value;
        std::vector<Spot> pips;
    };
    // Pips follow one another by step, along y when vertical is 1 and along x when it is 0. Value
    // 3 gives four, the last at y 31 - 3 * 8 = 7; value -1 gives none.
    const Case cases[] = {
        {11, 31, -8, 1, 3, {{11, 31}, {11, 23}, {11, 15}, {11, 7}}},  // the level column at level 3
        {11, 31, -8, 1, 0, {{11, 31}}},
        {148, 7, 8, 1, 0, {{148, 7}}},  // the timed-mode lamp
        {40, 50, 10, 0, 2, {{40, 50}, {50, 50}, {60, 50}}},
        {11, 31, -8, 1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Canvas pips;
        LevelPips levelPips(c.x, c.y, c.step, c.vertical);
        levelPips.SetSprite(8, 8, pipSprite.Get());
        levelPips.SetValue(c.value);
        levelPips.Draw(pips.surface);
        EXPECT_EQ(pips.Find(PIP), Sorted(c.pips));
    }
}

TEST_F(BoardsTest, HiddenCodeShowsTheCoverUntilRevealedThenOnlyItsPegs) {
    // With false the sprite marks its whole area, so the cover's last pixel is at x 31 + 74 = 105,
    // y 15 + 12 = 27.
    TestSprite coverSprite(75, 13, COVER, false);
    HiddenCode code(75, 13);
    code.SetUp(coverSprite.Get(), 31, 15, 20);
    code.SetSlot(0, &peg);
    code.SetSlot(2, &peg);
    code.Draw(canvas.surface);
    EXPECT_TRUE(canvas.Find(PEG).empty());
    const std::vector<Spot> cover = canvas.Find(COVER);
    ASSERT_EQ(cover.size(), 75u * 13u);
    EXPECT_EQ(cover.front(), Spot(31, 15));
    EXPECT_EQ(cover.back(), Spot(105, 27));

    code.SetRevealed(1);
    Canvas shown;
    code.Draw(shown.surface);
    EXPECT_TRUE(shown.Find(COVER).empty());
    // Slots 1 and 3 were never set and draw nothing; slot 2 stands at x 31 + 2 * 20 = 71.
    EXPECT_EQ(shown.Find(PEG), Sorted({{31, 15}, {71, 15}}));

    code.SetUp(coverSprite.Get(), 31, 15, 20);
    EXPECT_EQ(code.revealed, 0) << "SetUp hides the code again";
}

TEST_F(BoardsTest, APegWithoutASpriteDrawsNothing) {
    PegType bare(nullptr, 14, 13, 0);
    bare.Draw(canvas.surface, 10, 10);
    peg.Draw(canvas.surface, 170, 215);  // mostly off the surface: clipped, the corner still lands
    EXPECT_EQ(canvas.Find(PEG), std::vector<Spot>{Spot(170, 215)});
    EXPECT_EQ(canvas.CountDrawn(), 1);
}

}  // namespace
