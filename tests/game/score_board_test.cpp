/*
 * Checks the scoring rules of ScoreBoard, its bonus timer and what it draws, against a test
 * platform and a 176 x 220 canvas. To test a rule, SetLevel loads the credit, bonus and penalties
 * of a level, the test overwrites the amounts it cares about, and one charge or win follows whose
 * result is compared with worked numbers. The order matters, because SetLevel replaces credit and
 * bonus but leaves the score. Drawing is judged by searching the canvas for pixels of a known
 * colour, and timers by bonusTimer and the text of the platform's trace.
 */
#include "game/score_board.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "gfx/colour.h"
#include "tests/game/rules_test_support.h"

namespace {

using rulesTest::Canvas;
using rulesTest::Spot;
using rulesTest::TestPlatform;

// A COLORREF keeps red in its low byte, so this is red and the next one green. The low three bits
// of 0xF8 are clear, so neither colour loses anything when reduced to 565.
constexpr COLORREF GAME_OVER_COLOUR = 0x000000F8;
constexpr COLORREF LEVEL_UP_COLOUR = 0x0000F800;

// Members are built in the order written and destroyed in reverse. The platform must come first
// because the board is given its instance, and the canvas second because the board is given its
// surface; the canvas also sets the key colour before the board exists.
class ScoreBoardTest : public ::testing::Test {
protected:
    TestPlatform platform{{{154, 87, 14, GAME_OVER_COLOUR}, {156, 87, 14, LEVEL_UP_COLOUR}}};
    Canvas canvas;
    ScoreBoard board{platform.Instance(), canvas.surface};
};

// Levels 7 and -1 lie outside 0 to 3 and must get the values of level 0. The score is set once
// before the loop, so a SetLevel that touched it would show from the first case on.
TEST_F(ScoreBoardTest, EachLevelStartsWithItsCreditAndBonusAndKeepsTheScore) {
    struct Case {
        int32_t level;
        int32_t credit, bonus, step, wrong, abandon;
    };
    const Case cases[] = {
        {0, 500, 100, 4, 50, 200},   {1, 1000, 200, 4, 100, 200}, {2, 2000, 400, 8, 200, 500},
        {3, 4000, 400, 8, 400, 500}, {7, 500, 100, 4, 50, 200},   {-1, 500, 100, 4, 50, 200},
    };
    board.score = 1234;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        board.SetLevel(platform.window, c.level);
        EXPECT_EQ(board.credit, c.credit);
        EXPECT_EQ(board.bonus, c.bonus);
        EXPECT_EQ(board.tickPeriod, 5000);
        EXPECT_EQ(board.bonusStep, c.step);
        EXPECT_EQ(board.wrongGuessPenalty, c.wrong);
        EXPECT_EQ(board.abandonPenalty, c.abandon);
        EXPECT_EQ(board.score, 1234);
    }
}

// A charge larger than what is left empties the amount and never makes it negative: at level 0 the
// penalty is 50, so a credit of 30 ends at 0. Halving takes 25 there, so 500 becomes 475, and 200
// at level 3, so 4000 becomes 3800.
TEST_F(ScoreBoardTest, PenaltiesStopAtZero) {
    struct Case {
        int32_t level;
        int32_t credit;
        bool halve;
        int32_t after;
    };
    const Case cases[] = {
        {0, 500, false, 450}, {0, 30, false, 0},     {0, 50, false, 0},  {0, 500, true, 475},
        {0, 25, true, 0},     {3, 4000, true, 3800}, {3, 400, false, 0}, {0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " credit " << c.credit << " halve " << c.halve);
        board.SetLevel(platform.window, c.level);
        // Set after SetLevel, which would otherwise put the level's starting credit back.
        board.credit = c.credit;
        board.ChargeWrongGuess(c.halve);
        EXPECT_EQ(board.credit, c.after);
    }

    // Level 2 charges 500 for an abandoned game: 700 drops to 200, and the second charge finds
    // less than 500 and stops at 0.
    board.SetLevel(platform.window, 2);
    board.score = 700;
    board.ChargeAbandon(true, false);
    EXPECT_EQ(board.score, 200);
    board.ChargeAbandon(true, false);
    EXPECT_EQ(board.score, 0);
    board.ChargeAbandon(false, false);
    EXPECT_EQ(board.score, 0);
}

// The gain is the bonus plus the credit, and timed mode multiplies only the credit. In the first
// case 2000 less three penalties of 200 leaves 1400, which times 1.8 is 2520, and the bonus of 120
// is added unscaled. CreditWin must not clear credit or bonus, since both are still shown
// afterwards.
TEST_F(ScoreBoardTest, WorkedWinsInAndOutOfTimedMode) {
    struct Case {
        int32_t level;
        bool timed;
        int32_t credit, bonus;
        int32_t gain;
    };
    const Case cases[] = {
        {2, true, 1400, 120, 120 + 2520},  // level 2 after three wrong rows, timed: x1.8
        {2, false, 1400, 120, 120 + 1400},
        {0, true, 500, 100, 100 + 600},
        {1, true, 1000, 0, 1500},
        {3, true, 4000, 400, 400 + 8000},
        {0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " timed " << c.timed);
        board.SetLevel(platform.window, c.level);
        board.score = 1000;
        board.credit = c.credit;
        board.bonus = c.bonus;
        board.CreditWin(c.level, c.timed, false);
        EXPECT_EQ(board.score, 1000 + c.gain);
        EXPECT_EQ(board.credit, c.credit) << "credit stays on the display";
        EXPECT_EQ(board.bonus, c.bonus);
    }
}

// Every credit the rules can leave (the start credit less any run of full and half penalties)
// converts in timed mode to the exact product with its fraction dropped, worked out in integers.
TEST_F(ScoreBoardTest, TimedConversionIsExactForEveryReachableCredit) {
    // The timed factors 1.2, 1.5, 1.8 and 2.0 of levels 0 to 3, held in tenths so the expected
    // value needs no floating point.
    const int32_t tenths[4] = {12, 15, 18, 20};
    for (int32_t level = 0; level < 4; ++level) {
        board.SetLevel(platform.window, level);
        const int32_t start = board.credit;
        const int32_t penalty = board.wrongGuessPenalty;
        // Every credit found goes into the set once and is queued once, so the search ends
        // although full and half penalties reach the same credit by many routes. At level 0 it
        // finds the multiples of 25 from 0 to 500.
        std::set<int32_t> reachable{start};
        std::vector<int32_t> work{start};
        while (!work.empty()) {
            const int32_t credit = work.back();
            work.pop_back();
            for (int32_t p : {penalty, penalty / 2}) {
                // Stops at zero as ChargeWrongGuess does; zero then leads only to itself, which
                // the set already holds.
                const int32_t next = credit > p ? credit - p : 0;
                if (reachable.insert(next).second) {
                    work.push_back(next);
                }
            }
        }
        for (int32_t credit : reachable) {
            // With score and bonus at 0, the score after the win is the converted credit alone.
            board.score = 0;
            board.bonus = 0;
            board.credit = credit;
            board.CreditWin(level, true, false);
            // Multiplies before dividing, so no fraction is lost early: 475 at level 0 gives 5700
            // / 10 = 570.
            EXPECT_EQ(board.score, credit * tenths[level] / 10) << "level " << level << " credit " << credit;
        }
    }
}

// SetLevel leaves a credit of 4000 and a bonus of 400, so the timed win is worth 8400 while only
// 100 points of room remain. The sum must stop at the largest int32_t.
TEST_F(ScoreBoardTest, AScoreNearTheTopSaturatesInsteadOfWrapping) {
    board.SetLevel(platform.window, 3);
    board.score = std::numeric_limits<int32_t>::max() - 100;
    board.CreditWin(3, true, false);
    EXPECT_EQ(board.score, std::numeric_limits<int32_t>::max());
}

// The thresholds are 3500, 8500 and 18500, each tested one point below and exactly on it. The last
// two cases hold a level the score alone would not earn: 9000 is worth level 2, but a player
// already at 3 stays there.
TEST_F(ScoreBoardTest, EarnedLevelThresholdsNeverGoDown) {
    struct Case {
        int32_t score, current, earned;
    };
    const Case cases[] = {
        {0, 0, 0},     {3499, 0, 0},  {3500, 0, 1},   {8499, 0, 1}, {8500, 0, 2},
        {18499, 0, 2}, {18500, 0, 3}, {999999, 0, 3}, {100, 2, 2},  {9000, 3, 3},
    };
    for (const Case& c : cases) {
        board.score = c.score;
        EXPECT_EQ(board.EarnedLevel(c.current), c.earned) << c.score << " from " << c.current;
    }
}

// In the first case 8000 + 900 + 100 = 9000 passes the 8500 that level 2 needs, so the banner is
// raised; the same sum outside a challenge raises none. Level 3 has nothing above it, and the
// level 0 case ends at 200, well short of 3500.
TEST_F(ScoreBoardTest, BannersAreRaisedOnlyInAChallenge) {
    struct Case {
        const char* what;
        int32_t level;
        int32_t score;
        bool challenge;
        int32_t banner;
    };
    const Case cases[] = {
        {"win lifting a challenge past a threshold", 1, 8000, true, BannerLevelUp},
        {"the same win outside a challenge", 1, 8000, false, BannerNone},
        {"a win at the top level", 3, 30000, true, BannerNone},
        {"a win that stays below the next threshold", 0, 0, true, BannerNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board.SetLevel(platform.window, c.level);
        board.score = c.score;
        board.credit = 900;
        board.bonus = 100;
        if (c.level == 0) {
            board.credit = 100;
        }
        board.CreditWin(c.level, false, c.challenge);
        EXPECT_EQ(board.banner, c.banner);
    }

    board.SetLevel(platform.window, 0);
    board.score = 150;
    // Level 0 charges 200 against a score of 150, which leaves 0 and ends the challenge.
    board.ChargeAbandon(true, true);
    EXPECT_EQ(board.banner, BannerGameOver);
    board.SetLevel(platform.window, 0);
    EXPECT_EQ(board.banner, BannerNone) << "a new game clears a pending banner";
    board.ChargeAbandon(true, false);
    EXPECT_EQ(board.banner, BannerNone);
}

// Drawing a banner uses it up. The first Draw shows 86 x 14 pixels with the corner at (45, 120),
// so the last one is at (45 + 85, 120 + 13) = (130, 133); Find returns reading order, which makes
// front and back the two corners.
TEST_F(ScoreBoardTest, TheBannerShowsOnExactlyOneFrame) {
    board.SetLevel(platform.window, 0);
    board.ChargeAbandon(true, true);
    board.Draw(canvas.surface);
    const uint16_t gameOver = ToNativeColour(canvas.surface, GAME_OVER_COLOUR);
    const std::vector<Spot> banner = canvas.Find(gameOver);
    ASSERT_EQ(banner.size(), 86u * 14u) << "one column fewer than the bitmap";
    EXPECT_EQ(banner.front(), Spot(45, 120));
    EXPECT_EQ(banner.back(), Spot(130, 133));

    // A fresh canvas, so that pixels left from the first frame cannot be taken for a second
    // banner.
    Canvas next;
    board.Draw(next.surface);
    EXPECT_TRUE(next.Find(gameOver).empty());
}

// The score is drawn in white, bonus and credit in black. Each pixel of those colours must lie
// inside its panel, and each panel must hold at least one.
TEST_F(ScoreBoardTest, NumbersAreDrawnInTheirPanels) {
    board.SetLevel(platform.window, 0);
    board.score = 0;
    // Paint the board a colour the digits are not, so the black digits show.
    for (int32_t y = 0; y < 220; ++y) {
        // The canvas starts at 0, which is also the black of the digits; without this fill Find(0)
        // would return the whole background.
        for (int32_t x = 0; x < 176; ++x) {
            canvas.surface.origin[x * canvas.surface.xStep + y * canvas.surface.yStep] = 0x1234;
        }
    }
    board.Draw(canvas.surface);
    const std::vector<Spot> white = canvas.Find(ToNativeColour(canvas.surface, 0x00FFFFFF));
    ASSERT_FALSE(white.empty());
    for (const Spot& spot : white) {
        EXPECT_TRUE(spot.first >= 120 && spot.first < 120 + 36 && spot.second >= 20 && spot.second < 25)
            << spot.first << "," << spot.second;
    }
    bool bonusSeen = false;
    bool creditSeen = false;
    for (const Spot& spot : canvas.Find(0)) {
        const bool inBonus = spot.first >= 79 && spot.first < 79 + 24 && spot.second >= 9 && spot.second < 14;
        const bool inCredit = spot.first >= 73 && spot.first < 73 + 30 && spot.second >= 31 && spot.second < 36;
        EXPECT_TRUE(inBonus || inCredit) << spot.first << "," << spot.second;
        bonusSeen = bonusSeen || inBonus;
        creditSeen = creditSeen || inCredit;
    }
    EXPECT_TRUE(bonusSeen);
    EXPECT_TRUE(creditSeen);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Follows one timer through its life: refused without a window, started by StartBonusTimer with
// the period of 5000, and killed by the tick that uses up the bonus. That last tick still returns
// true because the bonus changed; the one after it finds nothing to take and returns false.
TEST_F(ScoreBoardTest, TheBonusCountsDownOnItsTimerAndStopsItAtZero) {
    board.StartBonusTimer();
    EXPECT_EQ(board.bonusTimer, 0u) << "no window before the first SetLevel";

    board.SetLevel(platform.window, 0);
    board.StartBonusTimer();
    EXPECT_NE(board.bonusTimer, 0u);
    EXPECT_TRUE(Contains(platform.TraceText(), "timer set 60011 5000"));

    EXPECT_TRUE(board.OnBonusTick());
    EXPECT_EQ(board.bonus, 96);
    board.bonus = 4;  // equal to the step: used up rather than reduced
    EXPECT_TRUE(board.OnBonusTick());
    EXPECT_EQ(board.bonus, 0);
    EXPECT_EQ(board.bonusTimer, 0u);
    EXPECT_TRUE(Contains(platform.TraceText(), "timer kill 60011"));
    EXPECT_FALSE(board.OnBonusTick());

    board.StartBonusTimer();
    EXPECT_EQ(board.bonusTimer, 0u) << "no timer without a bonus left";
}

// Each way of ending a game is run on a timer known to be running. SetLevel inside the loop
// restores the bonus, without which StartBonusTimer would not start one.
TEST_F(ScoreBoardTest, WinsAbandonsAndResetsStopTheBonusTimer) {
    void (*const stops[])(ScoreBoard&) = {
        [](ScoreBoard& b) { b.CreditWin(0, false, false); },
        [](ScoreBoard& b) { b.ChargeAbandon(false, false); },
        [](ScoreBoard& b) { b.ResetScore(); },
    };
    for (auto stop : stops) {
        board.SetLevel(platform.window, 1);
        board.StartBonusTimer();
        ASSERT_NE(board.bonusTimer, 0u);
        stop(board);
        EXPECT_EQ(board.bonusTimer, 0u);
    }
    board.score = 5000;
    board.ResetScore();
    EXPECT_EQ(board.score, 0);
}

}  // namespace
