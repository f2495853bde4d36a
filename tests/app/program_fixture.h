// The program run inside a test process, on the test platform. The program builds its static
// objects once per process (the game is one of them); a test process runs the program many
// times, so the fixture ends each run by closing the window and constructing the game afresh for
// the next one. The program itself never needs this.
#pragma once

#include <gtest/gtest.h>

#include <new>

#include "app/main_window.h"
#include "app/screen_objects.h"
#include "app/surfaces.h"
#include "game/game.h"
#include "platform/window.h"
#include "support/platform_fixture.h"

// Closes the window if it is still open and leaves the static objects as a fresh process has them.
inline void EndProgramRun() {
    if (mainWindow != nullptr && IsWindow(mainWindow)) {
        SendMessageW(mainWindow, WM_CLOSE, 0, 0);
    }
    inGame = 0;
    game.~Game();
    new (&game) Game();
}

class ProgramTest : public testing::Test {
protected:
    void TearDown() override { EndProgramRun(); }

    PlatformFixture platform;
};
