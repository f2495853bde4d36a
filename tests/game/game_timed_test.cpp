// The timed mode: the cycle's ticks through the real timers, the warnings, the change of code with
// the submitted rows scored again, and where a cycle goes on after a pause.
#include <gtest/gtest.h>

#include "game_test_fixture.h"

namespace gameTest {
namespace {

// Adds a measure of the bar as drawn and a way to tick without the clock. Tests that use Wait go
// through the real timer, while those that use Ticks call the handler directly, so timer events
// play no part in their counts.
class GameTimedTest : public GameFixture {
protected:
    // Red bar pixels inside the rectangle the bar may cover, and its rightmost red column.
    int32_t BarPixels(int32_t* right = nullptr) {
        Compose();
        int32_t count = 0;
        int32_t last = -1;
        // The scan is wider than the bar: after 36 ticks the bar ends at column 102, so red drawn
        // too far on either side still changes the count.
        for (int32_t y = 10; y < 34; ++y) {
            for (int32_t x = 25; x < 110; ++x) {
                if (Pixel(x, y) == game->timerBarColour) {
                    ++count;
                    last = x > last ? x : last;
                }
            }
        }
        // Stays -1 when no red pixel was found.
        if (right != nullptr) {
            *right = last;
        }
        return count;
    }

    // The 37th tick of a cycle sends IDM_NEW_CYCLE straight to ShellProc, so the pause and the
    // change of code are over when this returns, with no message loop run.
    void Ticks(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            game->OnCrazyTick();
        }
    }
};

TEST_F(GameTimedTest, ACycleWarnsOnItsLastTicksThenChangesTheCode) {
    StartLevel(0, {0, 1, 2, 3}, true);
    // Has to be queued before the cycle ends, because NextDraw gives 0 once the script is empty
    // and the new code would then be 0, 1, 2, 3 again.
    ScriptCode({5, 4, 3, 2});
    Mark();
    Wait(33 * 3243);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(game->crazyTicks, 33);
    // Ticks 34, 35 and 36 each give one warning; tick 37 ends the cycle.
    Wait(3 * 3243);
    EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_WARNING, WAVE_WARNING, WAVE_WARNING}));
    EXPECT_EQ(cyclesEnded, 0);

    Mark();
    Wait(3243);
    EXPECT_EQ(cyclesEnded, 1);
    EXPECT_EQ(revealedDuringPause, 1) << "the old code shows during the pause";
    EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_NEW_CODE}));
    EXPECT_EQ(game->hiddenCode->revealed, 0);
    EXPECT_EQ(Text(u"LS"), "FEDC");
    EXPECT_EQ(game->scoreBoard->credit, 500 - 25);
    EXPECT_EQ(Number(u"Credit"), 500u) << "the cycle's charge reaches the store with the next row";
    EXPECT_EQ(game->crazyTicks, 0);
    EXPECT_TRUE(HasEvent("timer kill 60010"));
    EXPECT_TRUE(HasEvent("timer set 60010 3243"));

    // The new cycle counts from 0 again, 3243 ms after the pause.
    Wait(3243);
    EXPECT_EQ(game->crazyTicks, 1);
}

TEST_F(GameTimedTest, TheBarGrowsTwoPixelsATickAndVanishesWithTheCycle) {
    StartLevel(0, {0, 1, 2, 3}, true);
    EXPECT_EQ(BarPixels(), 0);
    for (const int32_t ticks : {1, 17, 36}) {
        // Only the difference is ticked, since the count carries over between rounds: 1, then 16,
        // then 19 ticks.
        Ticks(ticks - game->crazyTicks);
        int32_t right = 0;
        // The bar is 12 rows high and starts at column 31, so 17 ticks give 34 columns, 408 pixels
        // and a last column of 64.
        EXPECT_EQ(BarPixels(&right), 2 * ticks * 12) << ticks << " ticks";
        EXPECT_EQ(right, 31 + 2 * ticks - 1);
    }
    Ticks(1);
    EXPECT_EQ(BarPixels(), 0);
}

TEST_F(GameTimedTest, ANewCodeScoresTheSubmittedRowsAgainAndLeavesTheRowInPlay) {
    StartLevel(0, {0, 1, 2, 3}, true);
    Play({0, 1, 4, 5});
    Play({5, 4, 3, 2});
    PlaceAt(0, 3);
    // Taken with the loose peg already placed, so the later comparison shows that the change of
    // code rewrites no row value.
    const std::vector<std::string> rows = Rows();
    ScriptCode({5, 4, 1, 0});
    Ticks(37);

    ASSERT_EQ(cyclesEnded, 1);
    EXPECT_EQ(game->finished, 0);
    // Against 5, 4, 1, 0 the row 0, 1, 4, 5 has every colour but none in place, while 5, 4, 3, 2
    // has its first two in place and its others absent.
    EXPECT_EQ(game->feedbackBoard->cells[0].blacks, 0);
    EXPECT_EQ(game->feedbackBoard->cells[0].whites, 4);
    EXPECT_EQ(game->feedbackBoard->cells[1].blacks, 2);
    EXPECT_EQ(game->feedbackBoard->cells[1].whites, 0);
    EXPECT_EQ(game->feedbackBoard->cells[2].blacks + game->feedbackBoard->cells[2].whites, 0);
    EXPECT_EQ(game->guessBoard->currentRow, 2);
    EXPECT_EQ(game->feedbackBoard->currentCell, 2);
    EXPECT_EQ(CurrentRowColours(), (Colours{3, -1, -1, -1}));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Text(u"LS"), "FEBA");
}

TEST_F(GameTimedTest, ANewCodeThatMatchesAPlayedRowLosesTheGameWithNoScore) {
    StartLevel(0, {0, 1, 2, 3}, true);
    Play({3, 2, 1, 0});
    ScriptCode({3, 2, 1, 0});
    Ticks(36);
    // Set after tick 36 so that the three warnings stay out of the sounds compared below.
    Mark();
    Ticks(1);
    EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_NEW_CODE, WAVE_LOST}));
    EXPECT_EQ(game->finished, 1);
    EXPECT_EQ(game->hiddenCode->revealed, 1);
    EXPECT_EQ(game->scoreBoard->score, 0);
    EXPECT_EQ(Number(u"Level"), 100u);
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_FALSE(HasEvent("timer set 60010 3243"));

    // A finished timed game starts no cycle, but its lamp still shows.
    Mark();
    game->StartTimers(0);
    EXPECT_FALSE(HasEvent("timer set 60010 3243"));
    Compose();
    EXPECT_NE(Pixel(148 + 3, 7 + 3), 0);
}

TEST_F(GameTimedTest, ContinuingResumesTheCycleAtItsTickAndANewGameStartsItAgain) {
    StartLevel(0, {0, 1, 2, 3}, true);
    Wait(10 * 3243);
    ASSERT_EQ(game->crazyTicks, 10);
    game->StopTimers();  // the game menu
    // Long enough for 18 ticks, so a cycle timer left running would show in the count.
    Wait(60000);
    EXPECT_EQ(game->crazyTicks, 10);
    game->StartTimers(0);  // continue
    // 10 ticks before the menu and 27 after it make the 37 that end a cycle.
    Wait(27 * 3243);
    EXPECT_EQ(cyclesEnded, 1);

    Wait(5 * 3243);
    ASSERT_EQ(game->crazyTicks, 5);
    game->StopTimers();
    game->NextGame(0);
    game->StartTimers(1);
    EXPECT_EQ(game->crazyTicks, 0);
    // One tick short of a full cycle; had the 5 earlier ticks been kept, the cycle would have
    // ended within this wait.
    Wait(36 * 3243);
    EXPECT_EQ(cyclesEnded, 1);
}

TEST_F(GameTimedTest, AQueuedTickOnAFinishedGameChangesNothing) {
    StartLevel(0, {0, 1, 2, 3}, true);
    Ticks(36);
    game->GiveUp(1);
    Mark();
    // This would be the 37th tick, the one that changes the code in a running game.
    Ticks(1);
    EXPECT_EQ(cyclesEnded, 0);
    EXPECT_EQ(Text(u"LS"), "ABCD");
    EXPECT_EQ(game->hiddenCode->revealed, 1);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(GameTimedTest, AnUntimedGameSetsNoCycleTimerAndShowsNoLamp) {
    Mark();
    StartLevel(0, {0, 1, 2, 3}, false);
    // The whole trace is compared, so a cycle timer set beside the 5000 ms one would fail here.
    EXPECT_EQ(Events(), (std::vector<std::string>{"sound 135", "timer set 60011 5000"}));
    Compose();
    EXPECT_EQ(Pixel(148 + 3, 7 + 3), 0);
    StartLevel(0, {0, 1, 2, 3}, true);
    Compose();
    EXPECT_NE(Pixel(148 + 3, 7 + 3), 0);
}

TEST_F(GameTimedTest, AChallengeChangesItsCodeWithoutWritingIt) {
    StartLevel(0, {0, 1, 2, 3});
    game->StopTimers();
    ScriptCode({5, 4, 3, 2});
    game->timedMode = 1;
    game->StartChallenge(1);
    game->StartTimers(1);
    ScriptCode({1, 2, 3, 4});
    Ticks(37);
    EXPECT_EQ(cyclesEnded, 1);
    EXPECT_EQ(game->hiddenCode->GetSlot(0)->colourIndex, 1);
    // Still the code of the ordinary game started first; a stored challenge would have left FEDC,
    // or BCDE after the change.
    EXPECT_EQ(Text(u"LS"), "ABCD");
}

}  // namespace
}  // namespace gameTest
