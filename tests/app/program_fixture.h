// The program run inside a test process, on the test platform. The program builds its static
// objects once per process (the game is one of them); a test process runs the program many
// times, so the fixture ends each run by closing the window and making the game and the shell's
// state fresh for the next one. The program itself never needs this.
#pragma once

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/screen_objects.h"
#include "app/shell_state.h"
#include "app/surfaces.h"
#include "game/game.h"
#include "platform/window.h"
#include "support/platform_fixture.h"

// Closes the window if it is still open and leaves the static objects as a fresh process has them.
inline void EndProgramRun() {
    if (mainWindow != nullptr && IsWindow(mainWindow)) {
        SendMessageW(mainWindow, WM_CLOSE, 0, 0);
    }
    ResetShellState();
    game = Game();
}

// Hands out what the window has been posted (menu commands) until nothing is left.
inline void Pump() {
    MSG message = {};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        DispatchMessageW(&message);
    }
}

// A key pressed on the main window, with what it posts handled.
inline void Press(UINT key) {
    SendMessageW(mainWindow, WM_KEYDOWN, key, 0);
    Pump();
}

class ProgramTest : public testing::Test {
protected:
    void TearDown() override { EndProgramRun(); }

    PlatformFixture platform;
};
