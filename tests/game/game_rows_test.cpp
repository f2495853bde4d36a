// Submitting rows: refusal, key pegs and their sounds, winning and losing, and what the saved game
// holds after each move.
#include <gtest/gtest.h>

#include "game/feedback_board.h"
#include "game/hidden_code.h"
#include "game/level_pips.h"
#include "game_test_fixture.h"

namespace gameTest {
namespace {

// The tests here start a game with a known code, call Mark() and then act, so that Sounds() and
// Events() report just what followed the mark.
class GameRowsTest : public GameFixture {
protected:
    // Nine wrong rows with no key peg sound, leaving the tenth to play.
    void PlayNineWrongRows() {
        for (int32_t row = 0; row < 9; ++row) {
            Play({0, 1, 4, 5});  // against 0 1 2 3: two blacks
        }
        // A failed ASSERT leaves only this helper, not the test that called it. The caller must
        // have started a game with the code 0 1 2 3 and played no row yet.
        ASSERT_EQ(game->guessBoard->currentRow, 9);
        ASSERT_EQ(game->finished, 0);
    }
};

// One wrong row is played first, so the refusal is tested on row 1 with a credit already reduced
// from 500 to 450. A refusal that charged or saved anything would change those values. Both an
// empty row and one lacking a single peg are tried.
TEST_F(GameRowsTest, AnIncompleteRowIsRefusedWithASoundAndNothingElse) {
    for (size_t pegs : {0u, 3u}) {
        StartLevel(0, {0, 1, 2, 3});
        Play({1, 0, 3, 2});
        for (size_t slot = 0; slot < pegs; ++slot) {
            // Puts colours 1, 2 and 3 into slots 0 to 2 and leaves slot 3 empty.
            PlaceAt(static_cast<int32_t>(slot), static_cast<int32_t>(slot) + 1);
        }
        const Colours before = CurrentRowColours();
        const std::vector<std::string> rows = Rows();
        Mark();
        game->SubmitRow();
        EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_REFUSED})) << pegs << " pegs";
        EXPECT_EQ(Events(), (std::vector<std::string>{"sound 146"}));
        EXPECT_EQ(game->guessBoard->currentRow, 1);
        EXPECT_EQ(game->feedbackBoard->cells[1].blacks + game->feedbackBoard->cells[1].whites, 0);
        EXPECT_EQ(CurrentRowColours(), before);
        EXPECT_EQ(game->scoreBoard->credit, 450);
        EXPECT_EQ(Number(u"Credit"), 450u);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(game->finished, 0);
    }
}

struct KeyPegCase {
    Colours guess;
    int32_t blacks;
    int32_t whites;
    // Sounds expected for the row, in order; empty when the row is scored in silence.
    std::vector<int> sounds;
};

class GameKeyPegTest : public GameFixture, public ::testing::WithParamInterface<KeyPegCase> {};

// A wrong row at level 2 costs 200 of the 2000 credit, and the new credit is saved at once. Code
// and level stay in the store unchanged, so the game can still be resumed from the next row.
TEST_P(GameKeyPegTest, AWrongRowIsScoredSavedAndCharged) {
    const KeyPegCase& c = GetParam();
    StartLevel(2, {0, 1, 2, 3});
    Mark();
    Play(c.guess);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(game->feedbackBoard->cells[0].blacks, c.blacks);
    EXPECT_EQ(game->feedbackBoard->cells[0].whites, c.whites);
    EXPECT_EQ(game->guessBoard->currentRow, 1);
    EXPECT_EQ(game->feedbackBoard->currentCell, 1);
    EXPECT_EQ(game->slotCursor->index, 0);
    // The slot cursor has followed the play up to row 1, 16 pixels above its place on row 0.
    EXPECT_EQ(game->slotCursor->y, 180 - 1);
    EXPECT_EQ(game->paletteCursor->index, 0);
    EXPECT_EQ(CurrentRowColours(), (Colours{-1, -1, -1, -1}));

    std::vector<std::string> rows(10, "");
    rows[0] = Letters(c.guess);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Number(u"Credit"), 1800u);
    EXPECT_EQ(Number(u"Score"), 0u);
    EXPECT_EQ(Number(u"Level"), 2u);
    EXPECT_EQ(Text(u"LS"), "ABCD");
}

// White key pegs decide the sound: any white gives the misplaced sound, even beside two blacks, as
// for 0 1 3 2. A row with no key peg has its own sound, and one with blacks alone is silent.
INSTANTIATE_TEST_SUITE_P(KeyPegs, GameKeyPegTest,
                         ::testing::Values(KeyPegCase{{4, 5, 6, 7}, 0, 0, {WAVE_NO_PEG}},
                                           KeyPegCase{{1, 0, 3, 2}, 0, 4, {WAVE_MISPLACED}},
                                           KeyPegCase{{0, 1, 3, 2}, 2, 2, {WAVE_MISPLACED}},
                                           KeyPegCase{{0, 1, 4, 5}, 2, 0, {}}, KeyPegCase{{0, 1, 2, 7}, 3, 0, {}}));

// The last row is scored like the others before the loss is declared, so two sounds are expected
// in that order. Guesses that earn no sound of their own would not show the order.
TEST_F(GameRowsTest, AWrongTenthRowLosesAfterItsKeyPegSound) {
    for (const auto& [guess, first] :
         {std::pair{Colours{1, 0, 3, 2}, WAVE_MISPLACED}, std::pair{Colours{4, 5, 6, 7}, WAVE_NO_PEG}}) {
        StartLevel(2, {0, 1, 2, 3});
        PlayNineWrongRows();
        // After nine rows at 200 each the stored credit is 200, and it has to read the same after
        // the loss.
        const std::optional<DWORD> creditBefore = Number(u"Credit");
        Mark();
        Play(guess);
        EXPECT_EQ(Sounds(), (std::vector<int>{first, WAVE_LOST}));
        EXPECT_EQ(game->finished, 1);
        EXPECT_EQ(game->hiddenCode->revealed, 1);
        EXPECT_EQ(game->guessBoard->currentRow, 9);
        EXPECT_EQ(Row(9), Letters(guess));
        // The stored level no longer names the level played. The same value is expected after a
        // win and after giving up, and a game that ended in these ways is not offered for
        // resuming.
        EXPECT_EQ(Number(u"Level"), 100u);
        // The lost game's score and credit are not written again.
        EXPECT_EQ(Number(u"Credit"), creditBefore);
        EXPECT_TRUE(TakePosted().empty());
        // Nothing plays on a finished game.
        Mark();
        game->SubmitRow();
        EXPECT_TRUE(Sounds().empty());
    }
}

// The win takes precedence over running out of rows: only the winning sound is heard. The score is
// 150, made of the bonus of 100 and the 50 of credit left after nine rows at 50 each.
TEST_F(GameRowsTest, AWinningTenthRowIsAWin) {
    StartLevel(0, {0, 1, 2, 3});
    PlayNineWrongRows();
    Mark();
    Play({0, 1, 2, 3});
    EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_FOUND}));
    EXPECT_EQ(game->finished, 1);
    EXPECT_EQ(game->hiddenCode->revealed, 1);
    EXPECT_EQ(game->feedbackBoard->cells[9].blacks, 4);
    // Bonus (none spent) plus what is left of the credit.
    EXPECT_EQ(game->scoreBoard->score, 100 + 500 - 9 * 50);
    EXPECT_EQ(Number(u"Level"), 100u);
    // Unlike a losing tenth row, the winning row is not written to the store.
    EXPECT_EQ(Row(9), "");
    EXPECT_EQ(TakePosted(), (std::vector<UINT>{IDM_NEW_HIGHSCORE}));
}

TEST_F(GameRowsTest, AWinInTimedModeConvertsTheCreditWithTheLevelsMultiplier) {
    StartLevel(2, {0, 1, 2, 3}, true);
    Play({0, 1, 4, 5});
    Play({0, 1, 4, 6});
    Play({0, 1, 4, 7});
    // The ticks are called directly, so the bonus falls by a known amount without waiting for a
    // real timer.
    for (int tick = 0; tick < 5; ++tick) {
        game->OnBonusTick();
    }
    Play({0, 1, 2, 3});
    EXPECT_EQ(game->scoreBoard->score, 360 + 2520);  // bonus 400 - 5 x 8, credit 1400 x 1.8
    // Back from the high-score dialog: the bonus left counts down again, but no cycle starts.
    Mark();
    game->StartTimers(1);
    // A timed game still in play would set timer 60010 for its cycle; the finished one sets only
    // the bonus timer.
    EXPECT_EQ(Events(), (std::vector<std::string>{"timer set 60011 5000"}));
}

// On a finished game the argument decides whether giving up is heard: 1 plays the losing sound
// again, 0 stays silent. The row already played remains in the store.
TEST_F(GameRowsTest, GivingUpEndsTheGameAndAgainOnAFinishedOne) {
    StartLevel(0, {0, 1, 2, 3});
    Play({0, 1, 4, 5});
    Mark();
    game->GiveUp(1);
    EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_LOST}));
    EXPECT_EQ(game->finished, 1);
    EXPECT_EQ(game->hiddenCode->revealed, 1);
    EXPECT_EQ(Number(u"Level"), 100u);
    EXPECT_EQ(Row(0), "ABEF");
    Mark();
    game->GiveUp(1);
    EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_LOST}));
    Mark();
    game->GiveUp(0);
    EXPECT_TRUE(Sounds().empty());
}

// The mode is switched on and off again, so a start that wrote it only for timed games would leave
// an old 1 behind.
TEST_F(GameRowsTest, TheStoredModeFollowsTheModeEachGameStartsIn) {
    StartLevel(0, {0, 1, 2, 3});
    EXPECT_EQ(Number(u"Crazy Level"), 0u);
    StartLevel(1, {0, 1, 2, 3}, true);
    EXPECT_EQ(Number(u"Crazy Level"), 1u);
    StartLevel(1, {0, 1, 2, 3}, false);
    EXPECT_EQ(Number(u"Crazy Level"), 0u);
}

TEST_F(GameRowsTest, NextGamePlaysTheSameRulesAgainAndClearsTheMarks) {
    StartLevel(1, {6, 5, 4, 3});
    game->MarkSelectedColour(MARK_BLACK);
    Play({0, 1, 2, 6});
    EXPECT_EQ(game->palette->marks[0], MARK_BLACK) << "marks survive a wrong row";
    // Level 1 has seven colours and no doubles, and the scripted code has to match the rules that
    // NextGame carries over.
    ScriptCode({0, 1, 2, 3}, 7, false);
    game->NextGame(0);
    EXPECT_EQ(game->colourCount, 7);
    EXPECT_EQ(game->levelPips->value, 1);
    EXPECT_EQ(game->palette->marks[0], MARK_NONE);
    EXPECT_EQ(game->scoreBoard->score, 0);
    EXPECT_EQ(Text(u"LS"), "ABCD");
    EXPECT_EQ(Rows(), std::vector<std::string>(10, ""));
    EXPECT_EQ(Number(u"Level"), 1u);

    game->MarkSelectedColour(MARK_WHITE);
    game->MovePaletteUp();
    game->MarkSelectedColour(MARK_CROSS);
    // Passing -1 clears the marks of the whole palette, not just that of the selected colour: the
    // cursor is on colour 1, yet colour 0 loses its mark too.
    game->MarkSelectedColour(-1);
    EXPECT_EQ(game->palette->marks[0], MARK_NONE);
    EXPECT_EQ(game->palette->marks[1], MARK_NONE);
}

// With the switch off, the refusal of an empty row and the loss are both silent. Once it is on
// again, giving up the finished game is heard, so the switch takes effect without a new game.
TEST_F(GameRowsTest, SoundsFollowTheSoundSwitch) {
    StartLevel(0, {0, 1, 2, 3});
    game->soundOn = 0;
    Mark();
    game->SubmitRow();
    game->GiveUp(1);
    EXPECT_TRUE(Sounds().empty());
    game->soundOn = 1;
    game->GiveUp(1);
    EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_LOST}));
}

// Where the pointer is on the boards, by screen points at the edges of what the board picture
// draws: a guess row from its first hole to the end of its last, its key-peg cell on either side,
// and nothing in the gaps between rows, beside them or on the palette.
TEST_F(GameRowsTest, BoardsAtNamesTheRowUnderAPoint) {
    StartLevel(0, {0, 1, 2, 3});
    const struct {
        int32_t x, y, row;
    } cases[] = {
        {31, 196, 0},   {105, 209, 0}, {106, 200, -1}, {30, 200, -1},  // the first row's holes
        {112, 195, 0},  {125, 205, 0}, {126, 200, -1},                 // its key pegs, on the right
        {8, 179, 1},    {21, 189, 1},  {22, 185, -1},                  // the second row's, on the left
        {60, 161, -1},  {60, 162, -1}, {60, 163, 2},                   // between two rows
        {31, 47, 9},    {31, 46, -1},  {8, 46, 9},                     // the top row
        {150, 170, -1}, {90, 20, -1},                                  // the palette, the code
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game->BoardsAt(c.x, c.y), c.row) << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace gameTest
