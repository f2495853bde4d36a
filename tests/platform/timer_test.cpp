// Window timers on the virtual clock: one WM_TIMER per period, never bunched after a late
// moment, due timers in time order, replacement, the trace lines, and Sleep.
#include "platform/timer.h"

#include <gtest/gtest.h>

#include "platform/core_test_fixture.h"

namespace {

using Firings = std::vector<std::pair<uint64_t, WPARAM>>;  // (virtual ms, timer id)

// Runs the loop over the script, writing down each WM_TIMER; onTimer may act inside the handler.
Firings RunTimers(CoreFixture& core, HWND main, const std::function<void(WPARAM)>& onTimer = nullptr) {
    Firings firings;
    // Destroying this window ends the loop. The script's end closes it, so a run always covers
    // exactly the time that the script spends.
    core.quitOnDestroy = main;
    core.onMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER) {
            // The time is taken before onTimer runs: a handler that sleeps would otherwise be
            // written down at the moment it woke.
            firings.push_back({GetTickCount(), wParam});
            if (onTimer) {
                onTimer(wParam);
            }
        }
        // No answer is given, so messages take their usual course; the closing at the script's end
        // has to reach the destruction that stops the loop.
        return std::nullopt;
    };
    core.RunLoop();
    return firings;
}

// Three periods of 300 fit into 1000 ms; the fourth would come at 1200. The clock is then found at
// 1000, so the loop did not run on to that next timer.
TEST(TimerTest, FiresOncePerElapsedPeriod) {
    CoreFixture core({.script = "wait 1000\n"});
    HWND main = core.MakeWindow("main");
    EXPECT_EQ(SetTimer(main, 60011, 300, nullptr), 60011u);
    EXPECT_EQ(RunTimers(core, main), (Firings{{300, 60011}, {600, 60011}, {900, 60011}}));
    EXPECT_EQ(core.GetHost().Now(), 1000u);
}

// The handler entered at 300 sleeps until 1300, past the moments 600, 900 and 1200. These give one
// firing at 1300, and the next period starts there: 1600 and 1900, not 1500 and 1800.
TEST(TimerTest, ALateTimerFiresOnceAndCountsItsPeriodFromThen) {
    CoreFixture core({.script = "wait 2000\n"});
    HWND main = core.MakeWindow("main");
    SetTimer(main, 5, 300, nullptr);
    // Only the first firing sleeps; otherwise each one would be late and the return to a regular
    // period could not be seen.
    bool slept = false;
    Firings firings = RunTimers(core, main, [&](WPARAM) {
        if (!slept) {
            slept = true;
            Sleep(1000);  // three periods go by inside the handler
        }
    });
    EXPECT_EQ(firings, (Firings{{300, 5}, {1300, 5}, {1600, 5}, {1900, 5}}));
}

TEST(TimerTest, DueTimersComeInTimeOrder) {
    CoreFixture core({.script = "wait 1000\n"});
    HWND main = core.MakeWindow("main");
    SetTimer(main, 1, 500, nullptr);
    SetTimer(main, 2, 200, nullptr);
    // At 1000 both are due; the one that has waited longer (timer 1, since 500) goes first.
    EXPECT_EQ(RunTimers(core, main), (Firings{{200, 2}, {400, 2}, {500, 1}, {600, 2}, {800, 2}, {1000, 1}, {1000, 2}}));
}

// The timers fell due at 400, 100 and 250, so after the sleep they come as 2, 3, 1, which is
// neither the order of setting nor that of the ids. Timer 2 missed ten periods and still fires
// once.
TEST(TimerTest, TimersOverdueAfterASleepComeEarliestDueFirst) {
    CoreFixture core({.script = "wait 0\n"});
    HWND main = core.MakeWindow("main");
    SetTimer(main, 1, 400, nullptr);
    SetTimer(main, 2, 100, nullptr);
    SetTimer(main, 3, 250, nullptr);
    Sleep(1000);
    EXPECT_EQ(RunTimers(core, main), (Firings{{1000, 2}, {1000, 3}, {1000, 1}}));
}

// The period set at 0 would have ended at 500. Setting the timer again at 300 moves that to 800,
// and the script is over before the next one at 1300. The count of 1 shows that the old timer was
// replaced, not joined by a second.
TEST(TimerTest, SettingTheSameTimerAgainRestartsItsPeriod) {
    CoreFixture core({.script = "wait 900\n"});
    HWND main = core.MakeWindow("main");
    SetTimer(main, 9, 500, nullptr);
    Sleep(300);
    EXPECT_EQ(SetTimer(main, 9, 500, nullptr), 9u);
    EXPECT_EQ(core.Windows().Timers().Count(), 1u);
    EXPECT_EQ(RunTimers(core, main), (Firings{{800, 9}}));
    EXPECT_EQ(core.TraceLines(), (std::vector<std::string>{"0 timer set 9 500", "300 timer set 9 500"}));
}

// Three kills are asked for, but only the middle one finds a timer, so the trace has one set and
// one kill.
TEST(TimerTest, KillIsTracedOnlyForATimerThatExisted) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    EXPECT_FALSE(KillTimer(main, 60010));
    SetTimer(main, 60010, 3243, nullptr);
    EXPECT_TRUE(KillTimer(main, 60010));
    EXPECT_FALSE(KillTimer(main, 60010));
    EXPECT_EQ(core.TraceLines(), (std::vector<std::string>{"0 timer set 60010 3243", "0 timer kill 60010"}));
}

// The kill comes from another timer's handler while the loop is running. Timer 1 would have been
// due at 400; after the kill at 350 only timer 2 goes on, at 700.
TEST(TimerTest, AKilledTimerNeverFires) {
    CoreFixture core({.script = "wait 1000\n"});
    HWND main = core.MakeWindow("main");
    SetTimer(main, 1, 100, nullptr);
    SetTimer(main, 2, 350, nullptr);
    Firings firings = RunTimers(core, main, [main](WPARAM id) {
        if (id == 2) {
            KillTimer(main, 1);
        }
    });
    EXPECT_EQ(firings, (Firings{{100, 1}, {200, 1}, {300, 1}, {350, 2}, {700, 2}}));
}

TEST(TimerTest, RefusedTimers) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x1234), 1, 10, nullptr), 0u) << "no such window";
    EXPECT_EQ(SetTimer(main, 0, 10, nullptr), 0u) << "id 0 cannot be told from failure";
    DestroyWindow(main);
    EXPECT_EQ(SetTimer(main, 1, 10, nullptr), 0u);
    // A refused timer leaves no line in the trace, which lists only timers really set.
    EXPECT_EQ(core.Trace(), "");
}

TEST(TimerTest, ATimerOfNoWindowGetsAnIdAndCallsItsCallback) {
    CoreFixture core;
    // The callback is passed as a plain function pointer, so the lambda cannot capture; the list
    // has to be static, and is emptied in case the test is run more than once in a process.
    static std::vector<UINT_PTR> called;
    called.clear();
    auto callback = [](HWND window, UINT message, UINT_PTR id, DWORD) {
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(message, WM_TIMER);
        called.push_back(id);
    };
    // With no window the id passed in is not used: both calls give 0 and must get different ids
    // back, the only means of telling the two timers apart.
    UINT_PTR first = SetTimer(nullptr, 0, 50, callback);
    UINT_PTR second = SetTimer(nullptr, 0, 70, callback);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    Sleep(100);
    MSG message = {};
    // The virtual clock stands still while messages are taken. Both timers, due at 50 and 70, fire
    // once at 100 and are next due later than that, so this loop ends.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_EQ(called, (std::vector<UINT_PTR>{first, second}));
}

TEST(TimerTest, SleepMovesTheVirtualClockAndDispatchesNothing) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    ShowWindow(main, SW_SHOW);
    SetTimer(main, 60011, 5000, nullptr);
    PostMessageW(main, WM_USER, 0, 0);
    core.log.clear();
    EXPECT_EQ(GetTickCount(), 0u);
    Sleep(4500);
    EXPECT_EQ(GetTickCount(), 4500u);
    EXPECT_EQ(core.GetHost().Now(), 4500u);
    EXPECT_TRUE(core.log.empty()) << "Sleep holds every message back";
    // The one entry is the posted message. The paint owed since ShowWindow is not counted in the
    // queue, and the timer is not yet due at 4500.
    EXPECT_EQ(core.Windows().QueuedCount(), 1u);
}

}  // namespace
