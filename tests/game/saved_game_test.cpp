/*
 * Checks that a game left part-way can be rebuilt from the registry: LevelPips stores the level,
 * GuessBoard the rows as letters under L0 to L9, and ScoreBoard the score and credit. Tests either
 * save through the objects and load again, usually into a newly built one, or write raw values
 * themselves to imitate a damaged store. They use the key that TestPlatform opens, except the last
 * test, which passes null. Saves and loads answer 1 or 0, but LoadRows gives the index of the last
 * row read, or -1 for none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/colour_set.h"
#include "game/guess_board.h"
#include "game/level_pips.h"
#include "game/peg_type.h"
#include "game/score_board.h"
#include "platform/registry.h"
#include "tests/game/rules_test_support.h"

namespace {

using rulesTest::TestPlatform;

class SavedGameTest : public ::testing::Test {
protected:
    SavedGameTest() { colourSet.Load(platform.Instance(), canvas.surface); }

    // The ASSERT leaves only this helper when the write fails; the calling test is marked failed
    // but runs on.
    void SetNumber(const char16_t* name, DWORD number) {
        ASSERT_EQ(RegSetValueExW(platform.key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
                  ERROR_SUCCESS);
    }
    bool GetNumber(const char16_t* name, DWORD& number) {
        DWORD size = 4;
        return RegQueryValueExW(platform.key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size) ==
               ERROR_SUCCESS;
    }
    // The stored bytes of a value as text, one char a letter; "<missing>" when it does not read.
    std::string Text(const char16_t* name) {
        // The size goes in and comes back in bytes, so "ABCD" returns 8 and the loop runs 4 times.
        // A stored terminator would appear in the text, so comparing with "ABCD" also proves none
        // was written. An empty value gives "", which keeps it apart from a missing one.
        char16_t buffer[16] = {};
        DWORD size = sizeof buffer;
        if (RegQueryValueExW(platform.key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS) {
            return "<missing>";
        }
        std::string text;
        for (DWORD i = 0; i < size / 2; ++i) {
            text.push_back(static_cast<char>(buffer[i]));
        }
        return text;
    }
    // Needs at least four letters from A to H: 'A' picks codePegs[0] and 'H' codePegs[7]. The row
    // filled is the target's current one, so call SetCurrentRow first for another row.
    void FillCurrentRow(GuessBoard& target, const char* letters) {
        for (int32_t i = 0; i < 4; ++i) {
            target.SetSlot(i, colourSet.codePegs[letters[i] - 'A']);
        }
    }
    // Holds for rows 0 to 9 only, as the name has a single digit; 10 would give "L:".
    static std::u16string RowName(int32_t row) { return u"L" + std::u16string(1, static_cast<char16_t>(u'0' + row)); }

    // Declared first so that it is built before the colour set is loaded through it, and destroyed
    // after the members below.
    TestPlatform platform;
    rulesTest::Canvas canvas;
    ColourSet colourSet;
    LevelPips levelPips{11, 31, -8, 1};
    GuessBoard board{31, 20};
};

TEST_F(SavedGameTest, OnAFirstStartThereIsNoLevelToResume) {
    // A value other than 0 shows that a failed load leaves the level alone even when asked to
    // apply it.
    levelPips.SetValue(2);
    EXPECT_EQ(levelPips.LoadLevel(platform.key, true), 0);
    EXPECT_EQ(levelPips.value, 2);
}

TEST_F(SavedGameTest, TheLevelRoundTripsAndAFinishedGameIsNotResumable) {
    for (int32_t level = 0; level <= 3; ++level) {
        LevelPips saved(11, 31, -8, 1);
        saved.SetValue(level);
        ASSERT_EQ(saved.SaveLevel(platform.key, false), 1);
        // -5 is no level, so a load that wrongly applied its result would show for each of the
        // four levels.
        levelPips.SetValue(-5);
        EXPECT_EQ(levelPips.LoadLevel(platform.key, false), 1);
        EXPECT_EQ(levelPips.value, -5) << "without apply the value stays";
        EXPECT_EQ(levelPips.LoadLevel(platform.key, true), 1);
        EXPECT_EQ(levelPips.value, level);
    }
    // The pips still hold 3 from the loop, yet 100 is stored: a finished game replaces the level
    // instead of adding to it.
    ASSERT_EQ(levelPips.SaveLevel(platform.key, true), 1);
    DWORD stored = 0;
    ASSERT_TRUE(GetNumber(u"Level", stored));
    EXPECT_EQ(stored, 100u);
    EXPECT_EQ(levelPips.LoadLevel(platform.key, true), 0);
}

// A "Level" the game never writes still names a saved game, played as level 0: nothing outside 0-3
// reaches the level column.
TEST_F(SavedGameTest, ADamagedLevelResumesAsLevelZero) {
    // 100 is left out because it marks a finished game and would return 0. Its neighbours 99 and
    // 101 must still count as saved games, as must the two values that are negative when read as
    // signed.
    for (DWORD damaged : {4u, 99u, 101u, 0x80000000u, 0xFFFFFFFFu}) {
        SetNumber(u"Level", damaged);
        levelPips.SetValue(1);
        EXPECT_EQ(levelPips.LoadLevel(platform.key, false), 1) << damaged;
        EXPECT_EQ(levelPips.value, 1) << "without apply the value stays";
        EXPECT_EQ(levelPips.LoadLevel(platform.key, true), 1) << damaged;
        EXPECT_EQ(levelPips.value, 0) << damaged;
    }
}

TEST_F(SavedGameTest, ThreeWrongRowsAreStoredAndReadBack) {
    ASSERT_EQ(board.SaveEmptyRows(platform.key), 1);
    const char* rows[3] = {"ABCD", "FEDC", "HAGB"};
    for (int32_t row = 0; row < 3; ++row) {
        board.SetCurrentRow(row);
        FillCurrentRow(board, rows[row]);
        ASSERT_EQ(board.SaveCurrentRow(platform.key), 1);
    }
    // Rows 3 to 9 must read as "" and not "<missing>": SaveEmptyRows writes all ten values, which
    // also wipes the rows of an earlier game.
    for (int32_t row = 0; row < 10; ++row) {
        EXPECT_EQ(Text(RowName(row).c_str()), row < 3 ? rows[row] : "") << "row " << row;
    }

    GuessBoard resumed(31, 20);
    EXPECT_EQ(resumed.LoadRows(platform.key, colourSet), 2);
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t slot = 0; slot < 4; ++slot) {
            // Compares pointers, so a loaded slot must hold the very peg of the colour set passed
            // to LoadRows.
            EXPECT_EQ(resumed.rows[row].GetSlot(slot), colourSet.codePegs[rows[row][slot] - 'A']);
        }
    }
    EXPECT_EQ(resumed.rows[3].GetSlot(0), nullptr);
}

TEST_F(SavedGameTest, RowsEndAtTheFirstMissingEmptyOrDamagedValue) {
    struct Case {
        const char* what;
        std::vector<const char16_t*> values;  // L0, L1, ... as stored; null: not stored
        int32_t last;
    };
    // Reading stops at the first bad row and ignores good ones after it: in "a gap" L0 is read, L1
    // is missing, and the full L2 is not reached, so the result is 0. A single bad letter rejects
    // its whole row, hence -1 for "ABCZ".
    const Case cases[] = {
        {"all emptied", {u"", u"", u""}, -1},        {"nothing stored", {}, -1},
        {"a gap", {u"ABCD", nullptr, u"ABCD"}, 0},   {"a short row", {u"ABCD", u"ABCD", u"ABC", u"ABCD"}, 1},
        {"a letter past H", {u"ABCZ", u"ABCD"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A platform for each case keeps rows written by the case before from filling a gap.
        TestPlatform fresh;
        for (size_t i = 0; i < c.values.size(); ++i) {
            if (c.values[i] != nullptr) {
                const std::u16string text(c.values[i]);
                RegSetValueExW(fresh.key, RowName(static_cast<int32_t>(i)).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size() * 2));
            }
        }
        GuessBoard resumed(31, 20);
        EXPECT_EQ(resumed.LoadRows(fresh.key, colourSet), c.last);
    }
}

// The game never leaves ten stored rows (a wrong tenth row ends it); should a store hold them, the
// tenth is not taken, so there is always a row after the last one read to play on in.
TEST_F(SavedGameTest, TenStoredRowsLeaveTheTopRowFree) {
    for (int32_t row = 0; row < 10; ++row) {
        board.SetCurrentRow(row);
        FillCurrentRow(board, "BBBB");
        ASSERT_EQ(board.SaveCurrentRow(platform.key), 1);
    }
    GuessBoard resumed(31, 20);
    // Index 8 means nine rows were taken, L0 to L8.
    EXPECT_EQ(resumed.LoadRows(platform.key, colourSet), 8);
    EXPECT_EQ(resumed.rows[9].GetSlot(0), nullptr);
}

TEST_F(SavedGameTest, AnIncompleteRowIsNotSaved) {
    board.SaveEmptyRows(platform.key);
    // One slot of four is filled; the refused save must leave the empty L0 as it was.
    board.SetSlot(0, colourSet.codePegs[0]);
    EXPECT_EQ(board.SaveCurrentRow(platform.key), 0);
    EXPECT_EQ(Text(u"L0"), "");
}

TEST_F(SavedGameTest, ScoreAndCreditRoundTripAndTheBonusIsNotKept) {
    ScoreBoard saved(platform.Instance(), canvas.surface);
    saved.SetLevel(platform.window, 2);
    saved.score = 2640;
    saved.credit = 1400;
    ASSERT_EQ(saved.SaveScore(platform.key), 1);

    ScoreBoard loaded(platform.Instance(), canvas.surface);
    loaded.SetLevel(platform.window, 2);
    EXPECT_EQ(loaded.LoadScore(platform.key), 1);
    EXPECT_EQ(loaded.score, 2640);
    EXPECT_EQ(loaded.credit, 1400);
    EXPECT_EQ(loaded.bonus, 0);
}

// Numbers the game never writes, read back from a damaged store: what must never be negative,
// and a credit above any level's start, read as 0.
TEST_F(SavedGameTest, NegativeScoreAndCreditReadAsZero) {
    struct Case {
        DWORD score, credit;
        int32_t expectedScore, expectedCredit;
    };
    // Score and credit are judged separately, as signed 32-bit numbers: 0xFFFFFF9C is -100 and
    // becomes 0, while a credit of 300 survives beside a score of -1. Positive values come back
    // unchanged, even 4001 and 0x7FFFFFFF. The load still returns 1 when it has replaced a number.
    const Case cases[] = {
        {0, 4000, 0, 4000},
        {0xFFFFFFFFu, 300, 0, 300},
        {0x80000000u, 0xFFFFFF9Cu, 0, 0},
        {0x7FFFFFFFu, 4001, 0x7FFFFFFF, 4001},
        {500, 0x7FFFFFFFu, 500, 0x7FFFFFFF},
    };
    ScoreBoard loaded(platform.Instance(), canvas.surface);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " / " << c.credit);
        SetNumber(u"Score", c.score);
        SetNumber(u"Credit", c.credit);
        EXPECT_EQ(loaded.LoadScore(platform.key), 1);
        EXPECT_EQ(loaded.score, c.expectedScore);
        EXPECT_EQ(loaded.credit, c.expectedCredit);
    }
}

TEST_F(SavedGameTest, AMissingNumberStopsTheLoadWithZero) {
    ScoreBoard loaded(platform.Instance(), canvas.surface);
    loaded.SetLevel(platform.window, 1);
    EXPECT_EQ(loaded.LoadScore(platform.key), 0);
    EXPECT_EQ(loaded.score, 0);
    EXPECT_EQ(loaded.credit, 0);
    EXPECT_EQ(loaded.bonus, 0);

    // With only the credit missing, the load fails but the score it found stays at 70, so the
    // return value, not the score, tells whether the load was complete.
    SetNumber(u"Score", 70);
    loaded.SetLevel(platform.window, 1);
    EXPECT_EQ(loaded.LoadScore(platform.key), 0);
    EXPECT_EQ(loaded.score, 70);
    EXPECT_EQ(loaded.credit, 0);
}

// Without an open key (creating it failed) every write and read fails and nothing is resumable.
TEST_F(SavedGameTest, WithoutAKeyNothingIsSavedOrFound) {
    ScoreBoard scores(platform.Instance(), canvas.surface);
    EXPECT_EQ(levelPips.SaveLevel(nullptr, false), 0);
    EXPECT_EQ(levelPips.LoadLevel(nullptr, true), 0);
    // The row is filled so that the save can fail only for want of a key, not because the row is
    // incomplete.
    FillCurrentRow(board, "ABCD");
    EXPECT_EQ(board.SaveCurrentRow(nullptr), 0);
    EXPECT_EQ(board.LoadRows(nullptr, colourSet), -1);
    EXPECT_EQ(scores.SaveScore(nullptr), 0);
    EXPECT_EQ(scores.LoadScore(nullptr), 0);
}

}  // namespace
