// Which games count and how, over a sequence of runs on one home: wins, losses, every way of
// giving up, a game left with End Game and resumed, a game resumed after a close, the timed mode
// and a challenge. What is checked is the statistics file as each step leaves it.
#include "app/game_ends.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program_fixture.h"
#include "app/screen_objects.h"
#include "app/statistics.h"
#include "app/surfaces.h"
#include "app/window_dispatch.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/identifiers.h"
#include "menu/list_cursor.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "store/high_score_table.h"

namespace {

// The identifier itself is sent as the message number, with both parameters 0, not as the wParam
// of a WM_COMMAND. SendMessageW returns after the window has handled it, and Pump then deals with
// what that left queued, so the next move meets a settled program.
void Command(UINT command) {
    SendMessageW(mainWindow, command, 0, 0);
    Pump();
}

// Fills the current row with the colours of `letters` (A the first colour) and submits it.
void Row(const char* letters) {
    // `letters` must hold at least CODE_SLOTS characters. The palette cursor is set directly, so
    // no arrow keys are needed to reach a colour: 'C' - 'A' gives index 2, and Return places that
    // colour.
    for (int slot = 0; slot < CODE_SLOTS; ++slot) {
        game.paletteCursor->index = letters[slot] - 'A';
        Press(VK_RETURN);
    }
    Press(KEY_RIGHT_SOFT);
}

// The codes come from `draws`, then from 0s: every code of levels 0-2 is then ABCD.
class GameEndsTest : public testing::Test {
public:
    void SetUp() override {
        // A full high-score table that no win here beats, so no entry dialog comes between moves.
        std::ofstream table(platform.Home() + "/Colvanta.dat");
        for (int entry = 0; entry < 10; ++entry) {
            // EncodeText changes the text in place, so `line` is a copy made for each pass. Ten
            // entries of a name and a score give twenty lines.
            for (std::u16string line : {std::u16string(u"Best"), std::u16string(u"99999999")}) {
                HighScoreTable::EncodeText(line.data());
                table << std::string(line.begin(), line.end()) << "\n";
            }
        }
        // Closing flushes the table to disk before the program starts on this home.
        table.close();
        Start();
    }
    void TearDown() override { EndProgramRun(); }

    // Declared before `platform`, whose random source reads it: members are built in declaration
    // order and destroyed in reverse, so the queue outlives its user.
    std::deque<uint32_t> draws;
    PlatformFixture platform{{.random = [this] {
        const uint32_t draw = draws.empty() ? 0 : draws.front();
        if (!draws.empty()) {
            draws.pop_front();
        }
        return draw;
    }}};

    void Start() {
        ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
        Pump();
    }

public:
    // The program closed and started again on the same home.
    void NextRun() {
        // The running program has to end before the platform is restarted under it; what it stored
        // in the home is what the next run finds.
        EndProgramRun();
        platform.Restart();
        Start();
    }

    // The record lines of the statistics file (its header checked), and whether the saved game
    // is marked as counted.
    std::string Records() {
        std::ifstream file(platform.Home() + "/" + Statistics::FILE_NAME);
        std::stringstream text;
        text << file.rdbuf();
        Statistics read;
        // Parse gets the whole text through str(), which leaves the read position alone, so the
        // getline calls below still start at the header.
        EXPECT_TRUE(read.Parse(text.str())) << text.str();
        std::string records;
        std::string line;
        std::getline(text, line);
        EXPECT_EQ(line, "colvanta statistics 1");
        while (std::getline(text, line)) {
            // Lines beginning with "left " have been through Parse but stay out of the result, so
            // the steps compare game records alone.
            if (line.rfind("left ", 0) != 0) {
                records += line + "\n";
            }
        }
        return records;
    }
};

TEST_F(GameEndsTest, ASequenceOfRunsCountsEveryGameOnceWhenItEnds) {
    struct Step {
        const char* what;
        std::function<void(GameEndsTest&)> act;
        const char* records;
    };
    // Each step goes on from the state the one before it left, so the order matters and `records`
    // is the whole expected text, not a change. A record reads mode, level, games, wins, current
    // streak, best streak, then wins by number of rows: "normal 0 3 2 0 2 1,1,..." is three games
    // at level 0, two won, the streak broken after a best of 2, one win in one row and one in two.
    const Step steps[] = {
        {"a win in one row",
         [](GameEndsTest&) {
             Command(IDM_LEVEL_0);
             Row("ABCD");
         },
         "normal 0 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"star on the won game, then a win in two rows",
         [](GameEndsTest&) {
             Press(KEY_STAR);
             Row("ABCE");
             Row("ABCD");
         },
         "normal 0 2 2 2 2 1,1,0,0,0,0,0,0,0,0\n"},
        {"star on an unfinished game gives it up",
         [](GameEndsTest&) {
             Press(KEY_STAR);
             Row("ABCE");
             Press(KEY_STAR);
         },
         "normal 0 3 2 0 2 1,1,0,0,0,0,0,0,0,0\n"},
        {"pound gives up the fresh game; pound again counts nothing",
         [](GameEndsTest&) {
             // The first press counts a game with no row played, 3 to 4; the second finds it
             // already finished.
             Press(KEY_POUND);
             Press(KEY_POUND);
         },
         "normal 0 4 2 0 2 1,1,0,0,0,0,0,0,0,0\n"},
        {"ten wrong rows lose",
         [](GameEndsTest&) {
             Press(VK_RETURN);
             for (int row = 0; row < 10; ++row) {
                 Row("ABCE");
             }
         },
         "normal 0 5 2 0 2 1,1,0,0,0,0,0,0,0,0\n"},
        {"Restart on an unfinished game",
         [](GameEndsTest&) {
             // Return moves on from the lost game to a new one, which Restart then gives up: 5 to
             // 6 games.
             Press(VK_RETURN);
             Press(KEY_BACK);
             Command(IDM_RESTART);
         },
         "normal 0 6 2 0 2 1,1,0,0,0,0,0,0,0,0\n"},
        {"Solution on it",
         [](GameEndsTest&) {
             Press(KEY_BACK);
             Command(IDM_SOLUTION);
         },
         "normal 0 7 2 0 2 1,1,0,0,0,0,0,0,0,0\n"},
        {"End Game, then a game at another level: the game left counts once",
         [](GameEndsTest&) {
             Press(VK_RETURN);
             Row("ABCE");
             Press(KEY_BACK);
             Command(IDM_END_GAME);
             Command(IDM_NEW_GAME);
             Command(IDM_LEVEL_1);
             Row("ABCD");
         },
         "normal 0 8 2 0 2 1,1,0,0,0,0,0,0,0,0\nnormal 1 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"a game left with End Game and the program closed",
         [](GameEndsTest& test) {
             Press(KEY_BACK);
             Command(IDM_END_GAME);
             Command(IDM_NEW_GAME);
             Command(IDM_LEVEL_0);
             Row("ABCE");
             Row("ABCF");
             Press(KEY_BACK);
             Command(IDM_END_GAME);
             // Leaving raised the count from 8 to 9, and the close must not raise it again.
             test.NextRun();
         },
         "normal 0 9 2 0 2 1,1,0,0,0,0,0,0,0,0\nnormal 1 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"resumed, a row played and the program closed again: still the game counted when it was left",
         [](GameEndsTest& test) {
             Command(IDM_RELOAD);
             Row("ABEF");
             test.NextRun();
         },
         "normal 0 9 2 0 2 1,1,0,0,0,0,0,0,0,0\nnormal 1 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"resumed and won: it was counted when it was left",
         [](GameEndsTest&) {
             Command(IDM_RELOAD);
             // This win changes no number: games stay 9, wins 2 and the streak 0.
             Row("ABCD");
         },
         "normal 0 9 2 0 2 1,1,0,0,0,0,0,0,0,0\nnormal 1 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"a game closed in play counts nothing yet",
         [](GameEndsTest& test) {
             Press(VK_RETURN);
             Row("ABCE");
             test.NextRun();
         },
         "normal 0 9 2 0 2 1,1,0,0,0,0,0,0,0,0\nnormal 1 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"resumed, it counts when it ends",
         [](GameEndsTest&) {
             Command(IDM_RELOAD);
             // The row played before the close still belongs to the game, so this is a win in two
             // rows: games 9 to 10, wins 2 to 3, and the second row count 1 to 2.
             Row("ABCD");
         },
         "normal 0 10 3 1 2 1,2,0,0,0,0,0,0,0,0\nnormal 1 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"a timed game won",
         [](GameEndsTest&) {
             Press(KEY_BACK);
             Command(IDM_END_GAME);
             Command(IDM_CRAZY_GAME);
             Command(IDM_LEVEL_2);
             Row("ABCD");
         },
         "normal 0 10 3 1 2 1,2,0,0,0,0,0,0,0,0\nnormal 1 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"
         "timed 2 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"a challenge: a win, then the program closed in its next game",
         [](GameEndsTest& test) {
             Press(KEY_BACK);
             Command(IDM_END_GAME);
             Command(IDM_NEW_GAME);
             Command(IDM_CHALLENGE);
             Row("ABCE");
             Row("ABCD");
             Press(VK_RETURN);
             // Unlike the normal game closed in play above, the challenge's second game is counted
             // without being resumed: two games, one win, streak back to 0.
             test.NextRun();
         },
         "normal 0 10 3 1 2 1,2,0,0,0,0,0,0,0,0\nnormal 1 1 1 1 1 1,0,0,0,0,0,0,0,0,0\n"
         "timed 2 1 1 1 1 1,0,0,0,0,0,0,0,0,0\nchallenge 0 2 1 0 1 0,1,0,0,0,0,0,0,0,0\n"},
    };
    // The checks are EXPECTs, so later steps still run after a mismatch; as the counts build up,
    // the first step reported is the one to look at.
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(Records(), step.records) << step.what;
    }
}

TEST_F(GameEndsTest, ANewCodeMatchingARowPlayedLosesTheTimedGame) {
    // The game's code is ABCD and its first row ABCE; the cycle's new code is ABCE.
    draws = {0, 0, 0, 0, 0, 0, 0, 1};
    // Four draws make a code, each picking among the colours not yet used: 0, 0, 0, 0 gives ABCD,
    // and 0, 0, 0, 1 takes A, B, C and then the second of those left, E.
    Command(IDM_CRAZY_GAME);
    Command(IDM_LEVEL_0);
    Row("ABCE");
    // If the game had already ended here, the loop below would send no tick and the loss would not
    // come from the code change.
    ASSERT_EQ(game.finished, 0);
    // Ticks are sent by hand, so no real time passes. One full cycle is the limit, and the loop
    // stops as soon as the new code ends the game.
    for (int tick = 0; tick < CRAZY_CYCLE_TICKS && game.finished == 0; ++tick) {
        SendMessageW(mainWindow, WM_TIMER, TIMER_CRAZY, 0);
    }
    EXPECT_EQ(Records(), "timed 0 1 0 0 0 0,0,0,0,0,0,0,0,0,0\n");
}

}  // namespace
