// Key 3 opens the statistics over a menu and over a game in play, writes its trace lines as it
// opens, and leaves a timed game's cycle to go on from the tick where it stopped.
#include "app/statistics_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "app/program_fixture.h"
#include "app/surfaces.h"
#include "game/game.h"
#include "game/identifiers.h"
#include "platform/platform.h"
#include "platform/timer_queue.h"
#include "platform/window.h"
#include "platform/window_manager.h"
#include "support/temp_folder.h"

namespace {

void Send(UINT message, WPARAM wParam) {
    SendMessageW(mainWindow, message, wParam, 0);
    Pump();
}

TEST(StatisticsDialogTest, KeyThreeOpensItOverAMenuAndOverAGameWhoseCycleGoesOn) {
    // Each dialog is closed by the next line of the script, Done on the left soft key.
    PlatformFixture platform({.script = "key SOFT1\nkey SOFT1\n"});
    TempFolder::WriteAll(platform.Home() + "/statistics.txt",
                         "colvanta statistics 1\ntimed 2 4 3 1 2 0,0,1,1,1,0,0,0,0,0\n");
    ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
    Pump();

    Send(WM_KEYDOWN, '3');
    const std::string line = "stats timed 2 4 3 1 2 0,0,1,1,1,0,0,0,0,0\n";
    std::string trace = platform.Trace();
    ASSERT_NE(trace.find(line), std::string::npos) << trace;
    EXPECT_LT(trace.find(line), trace.find("dialog 421 open\n"));
    EXPECT_NE(trace.find("dialog 421 close 40032\n"), std::string::npos);

    Send(IDM_CRAZY_GAME, 0);
    Send(IDM_LEVEL_0, 0);
    for (int tick = 0; tick < 5; ++tick) {
        Send(WM_TIMER, TIMER_CRAZY);
    }
    Send(WM_KEYDOWN, '3');
    trace = platform.Trace();
    EXPECT_EQ(trace.rfind("dialog 421 close 40032\n"), trace.rfind("dialog 421 close")) << trace;
    EXPECT_NE(trace.find("dialog 421 close"), trace.rfind("dialog 421 close")) << "opened twice";
    EXPECT_EQ(inGame, 1);
    EXPECT_EQ(game.crazyTicks, 5);
    EXPECT_NE(Platform::Current().Windows().Timers().Count(), 0U) << "the cycle goes on";
    EXPECT_EQ(game.finished, 0);
    EndProgramRun();
}

}  // namespace
