// The window procedure where the screen objects may be missing or the menus out of the usual
// order: messages before the screen is built, commands that no menu would post where they arrive,
// a process that runs the program twice, and every switch between the game screen and the menus.
#include "app/window_dispatch.h"

#include <gtest/gtest.h>

#include "app/game_ends.h"
#include "app/main_window.h"
#include "app/program_fixture.h"
#include "app/screen_objects.h"
#include "app/surfaces.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/identifiers.h"
#include "game/palette.h"
#include "menu/list_cursor.h"
#include "menu/menu_screen.h"
#include "platform/platform.h"
#include "platform/soft_key_words.h"
#include "platform/timer_queue.h"
#include "platform/window.h"
#include "platform/window_manager.h"

namespace {

TEST(WindowDispatchBeforeTheScreen, FocusTimersKeysAndCommandsTouchNothingNotYetBuilt) {
    PlatformFixture platform;
    ASSERT_EQ(screenReady, 0);
    // The window is shown before the screen is built, so any of these can come first; the game is
    // not set up yet and no menu exists.
    const UINT messages[] = {WM_KILLFOCUS, WM_SETFOCUS, WM_TIMER, WM_KEYDOWN};
    for (UINT message : messages) {
        EXPECT_EQ(MainWindowProc(nullptr, message, TIMER_CRAZY, 0), 0) << message;
        EXPECT_EQ(MainWindowProc(nullptr, message, VK_RETURN, 0), 0) << message;
    }
    const uint64_t before = platform.GetHost().Now();
    const UINT commands[] = {IDM_NEW_GAME, IDM_LEVEL_0, IDM_CONTINUE, IDM_END_GAME, IDM_RELOAD, IDM_NEW_CYCLE};
    for (UINT command : commands) {
        EXPECT_EQ(MainWindowProc(nullptr, command, 0, 0), DefWindowProcW(nullptr, command, 0, 0)) << command;
    }
    EXPECT_EQ(platform.GetHost().Now(), before) << "no pause without a game";
    EXPECT_EQ(platform.GetDisplay().EndDrawCalls(), 0);
    EXPECT_EQ(currentMenu, nullptr);
    EXPECT_EQ(inGame, 0);
}

class WindowDispatchTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
        Pump();  // the first paint
    }
};

TEST_F(WindowDispatchTest, CommandsFromAMenuWithoutParentKeepAMenuCurrent) {
    // The exit and sound lines go back to the menu that opened theirs; sent to the main menu,
    // which has no parent, they must leave it current and drawable.
    for (UINT command : {IDM_EXIT, IDM_SOUND, IDM_NO_SOUND}) {
        SendMessageW(mainWindow, command, 0, 0);
        ASSERT_EQ(currentMenu, mainMenu) << command;
    }
    mainMenu->visible = 1;
    const int frames = platform.GetDisplay().EndDrawCalls();
    Press(VK_DOWN);
    EXPECT_EQ(platform.GetDisplay().EndDrawCalls(), frames + 1);
    EXPECT_EQ(mainMenu->cursor->index, 2);
}

TEST_F(WindowDispatchTest, EverySwitchKeepsTheScreenTheKeysAndTheTimersInStep) {
    // A timed game (both timers run) through every way onto and off the game screen. After each
    // step the game screen is shown exactly when GAPI holds the keys, and no game timer runs
    // under a menu.
    struct Step {
        const char* what;
        UINT message;  // a command, or WM_KEYDOWN with key
        UINT key;
        int32_t inGame;
        bool timers;
    };
    const Step steps[] = {
        {"timed game menu", IDM_CRAZY_GAME, 0, 0, false},
        {"a timed level", IDM_LEVEL_0, 0, 1, true},
        {"back to the game menu", WM_KEYDOWN, KEY_BACK, 0, false},
        {"continue", IDM_CONTINUE, 0, 1, true},
        {"left soft key", WM_KEYDOWN, KEY_LEFT_SOFT, 0, false},
        {"restart", IDM_RESTART, 0, 1, true},
        {"game menu again", WM_KEYDOWN, KEY_BACK, 0, false},
        {"solution: over, so nothing is timed", IDM_SOLUTION, 0, 1, false},
        {"game menu after the solution", WM_KEYDOWN, KEY_BACK, 0, false},
        {"end the game", IDM_END_GAME, 0, 0, false},
        {"timed game menu again", IDM_CRAZY_GAME, 0, 0, false},
        {"a timed level again", IDM_LEVEL_1, 0, 1, true},
        {"game menu", WM_KEYDOWN, KEY_BACK, 0, false},
        {"end the unfinished game", IDM_END_GAME, 0, 0, false},
        {"resume it", IDM_RELOAD, 0, 1, true},
        {"and leave it", WM_KEYDOWN, KEY_BACK, 0, false},
        {"a challenge", IDM_CHALLENGE, 0, 1, true},
    };
    const TimerQueue& timers = Platform::Current().Windows().Timers();
    for (const Step& step : steps) {
        if (step.message == WM_KEYDOWN) {
            Press(step.key);
        } else {
            SendMessageW(mainWindow, step.message, 0, 0);
            Pump();
        }
        EXPECT_EQ(inGame, step.inGame) << step.what;
        EXPECT_EQ(platform.GetDisplay().HoldsInput(), step.inGame != 0) << step.what;
        EXPECT_EQ(timers.Count() != 0, step.timers) << step.what;
        // What the soft keys say for a host's own keys: the board's words, none under the menus.
        EXPECT_EQ(Platform::Current().Words().Left(), step.inGame != 0 ? u"Back" : u"") << step.what;
        EXPECT_EQ(Platform::Current().Words().Right(), step.inGame != 0 ? u"OK" : u"") << step.what;
    }
}

// The memo digits on the game screen: 2 marks the colour under the palette cursor white, 5 with
// a cross, 8 black; the same digit again takes its mark off, another replaces it, and 0 clears
// every colour's mark. Only the tap-versus-key comparison would notice two of them swapped.
TEST_F(WindowDispatchTest, DigitsTwoFiveAndEightMarkTheSelectedColour) {
    SendMessageW(mainWindow, IDM_LEVEL_0, 0, 0);
    Pump();
    ASSERT_EQ(inGame, 1);
    const struct {
        UINT key;
        int32_t first;   // the mark of the colour the cursor starts on
        int32_t second;  // the mark of the colour below it
    } steps[] = {
        {'2', MARK_WHITE, MARK_NONE},  {'5', MARK_CROSS, MARK_NONE}, {'8', MARK_BLACK, MARK_NONE},
        {'8', MARK_NONE, MARK_NONE},   {'5', MARK_CROSS, MARK_NONE}, {VK_DOWN, MARK_CROSS, MARK_NONE},
        {'2', MARK_CROSS, MARK_WHITE}, {'2', MARK_CROSS, MARK_NONE}, {'8', MARK_CROSS, MARK_BLACK},
        {'0', MARK_NONE, MARK_NONE},
    };
    const int32_t first = game.paletteCursor->index;
    for (const auto& step : steps) {
        Press(step.key);
        const int32_t second = first == 0 ? game.paletteCursor->count - 1 : first - 1;
        EXPECT_EQ(game.palette->marks[first], step.first) << "after " << step.key;
        EXPECT_EQ(game.palette->marks[second], step.second) << "after " << step.key;
    }
}

TEST(WindowDispatchRuns, AProcessCanRunTheProgramTwice) {
    // Each run releases what it built, once, when its window closes (the sanitizer build checks
    // it); the fixture's end of a run then leaves the static game as a fresh process has it.
    for (int run = 0; run < 2; ++run) {
        PlatformFixture platform;
        ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
        SendMessageW(mainWindow, IDM_LEVEL_2, 0, 0);
        EXPECT_EQ(inGame, 1);
        EXPECT_EQ(game.colourCount, 8);
        EXPECT_EQ(game.finished, 0);
        HWND window = mainWindow;
        SendMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(window));
        for (MenuScreen* menu : {mainMenu, newGameMenu, timedMenu, gameMenu, optionsMenu, currentMenu}) {
            EXPECT_EQ(menu, nullptr);
        }
        EXPECT_EQ(menuCursorSprite, nullptr);
        EXPECT_EQ(game.registryKey, nullptr);
        EndProgramRun();
    }
}

// A point on the main menu's first line (New Game).
constexpr int32_t LINE_X = 90;
constexpr int32_t LINE_Y = 85;

// What one run leaves in the shell must not reach the next run of the same process. Each case
// leaves something behind as its run closes; the next run, started after the fixture's end of a
// run, must not see it.
TEST(WindowDispatchRuns, NothingOfOneRunReachesTheNext) {
    const LPARAM onFirstLine = MAKELPARAM(LINE_X, LINE_Y);
    const struct {
        const char* what;
        void (*leave)(LPARAM point);
        void (*check)(LPARAM point);
    } cases[] = {
        {"a press still down when the window closed: letting go in the next run taps nothing",
         [](LPARAM point) {
             ASSERT_EQ(mainMenu->LineAt(LINE_X, LINE_Y), 0);
             SendMessageW(mainWindow, WM_LBUTTONDOWN, 0, point);
         },
         [](LPARAM point) {
             SendMessageW(mainWindow, WM_LBUTTONUP, 0, point);
             Pump();
             EXPECT_EQ(currentMenu, mainMenu);
         }},
        {"a game that ended: the next run has told no end yet",
         [](LPARAM /*point*/) {
             SendMessageW(mainWindow, IDM_LEVEL_0, 0, 0);
             Press(KEY_POUND);
             ASSERT_EQ(GameEndsSoFar().count, 1U);
         },
         [](LPARAM /*point*/) { EXPECT_EQ(GameEndsSoFar().count, 0U); }},
        {"a challenge left on the game screen: the next run shows the main menu and the game is as constructed",
         [](LPARAM /*point*/) {
             SendMessageW(mainWindow, IDM_CHALLENGE, 0, 0);
             Pump();
             ASSERT_EQ(inGame, 1);
         },
         [](LPARAM /*point*/) {
             EXPECT_EQ(inGame, 0);
             EXPECT_EQ(game.challenge, 0);
             EXPECT_EQ(game.guessBoard->currentRow, 0);
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        {
            PlatformFixture platform;
            ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
            Pump();
            each.leave(onFirstLine);
            EndProgramRun();
            EXPECT_EQ(mainWindow, nullptr) << "a fresh process has no window yet";
            EXPECT_EQ(game.scoreBoard, nullptr) << "nor a set-up game";
        }
        PlatformFixture platform;
        ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
        Pump();
        each.check(onFirstLine);
        EndProgramRun();
    }
}

}  // namespace
