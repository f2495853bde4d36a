// How the loop waits: it asks the host for events only when nothing is ready, with the next
// timer's due time as the deadline (never a busy poll), and what an expose does.
#include <gtest/gtest.h>

#include <deque>

#include "platform/core_test_fixture.h"
#include "platform/timer.h"
#include "support/quiet_host.h"

namespace {

// A host that hands out a fixed list of events and writes down every deadline it is asked to
// wait for; a wait with nothing left moves its clock to the deadline, or ends with a close.
class ListHost : public QuietHost {
public:
    explicit ListHost(std::deque<HostEvent> list) : events(std::move(list)) {}
    uint64_t Now() override { return now; }
    bool WaitEvent(uint64_t deadline, HostEvent& event) override {
        deadlines.push_back(deadline);
        if (!events.empty()) {
            event = events.front();
            events.pop_front();
            return true;
        }
        if (deadline != HOST_NO_DEADLINE) {
            now = deadline;
            return false;
        }
        event.kind = HostEvent::Kind::Close;
        return true;
    }
    void Pause(uint32_t ms) override { now += ms; }
    void ShowScreen(const ScreenFrame&) override { ++shown; }

    std::deque<HostEvent> events;
    std::vector<uint64_t> deadlines;
    uint64_t now = 0;
    int shown = 0;
};

HostEvent Event(HostEvent::Kind kind) {
    HostEvent event;
    event.kind = kind;
    return event;
}

struct Recorder {
    static std::vector<std::pair<uint64_t, UINT>> got;
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT || message == WM_TIMER || message == WM_CLOSE) {
            got.push_back({GetTickCount(), message});
        }
        if (message == WM_TIMER) {
            KillTimer(window, wParam);  // once is enough
        }
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
std::vector<std::pair<uint64_t, UINT>> Recorder::got;

TEST(MessageWaitTest, WaitsForTheNextTimerAndRepaintsOnExpose) {
    Recorder::got.clear();
    ListHost host({Event(HostEvent::Kind::Expose)});
    PlatformFixture platform({.host = &host});
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Recorder::Proc;
    windowClass.lpszClassName = u"Wait.Test";
    RegisterClassW(&windowClass);
    HWND main = CreateWindowExW(0, u"Wait.Test", u"main", 0, 0, 0, 176, 220, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(main, SW_SHOW);
    SetTimer(main, 1, 300, nullptr);

    MSG message = {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    // The first paint needs no wait. Then a wait up to the timer, which brings the expose: the
    // screen is shown again and the window painted again. Then a wait to the timer's due time;
    // then, with no timer left, a wait without a deadline, which brings the close.
    EXPECT_EQ(host.deadlines, (std::vector<uint64_t>{300, 300, HOST_NO_DEADLINE}));
    EXPECT_EQ(host.shown, 1);
    std::vector<std::pair<uint64_t, UINT>> expected = {{0, WM_PAINT}, {0, WM_PAINT}, {300, WM_TIMER}, {300, WM_CLOSE}};
    EXPECT_EQ(Recorder::got, expected);
}

// A close asked for from outside (a termination signal) reaches the host as a close, so that a
// host that is pausing ends its pause; the Raise it hands out for it then closes the program, and
// a second start's raise stays a raise.
TEST(MessageWaitTest, ACloseFromOutsideReachesTheHostAsACloseAndCloses) {
    class CloseHost : public ListHost {
    public:
        CloseHost() : ListHost({}) {}
        void PostRaise() override { ++raises; }
        void PostClose() override {
            ++closes;
            events.push_back(Event(HostEvent::Kind::Raise));
        }
        int raises = 0;
        int closes = 0;
    };
    Recorder::got.clear();
    CloseHost host;
    PlatformFixture platform({.host = &host});
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Recorder::Proc;
    windowClass.lpszClassName = u"Close.Test";
    RegisterClassW(&windowClass);
    HWND main = CreateWindowExW(0, u"Close.Test", u"main", 0, 0, 0, 176, 220, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(main, SW_SHOW);
    SetTimer(main, 1, 300, nullptr);
    platform.Windows().RequestClose();
    MSG message = {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    EXPECT_EQ(std::make_pair(host.closes, host.raises), std::make_pair(1, 0));
    std::vector<std::pair<uint64_t, UINT>> expected = {{0, WM_PAINT}, {0, WM_CLOSE}};
    EXPECT_EQ(Recorder::got, expected) << "the close came before the timer";
}

}  // namespace
