// The window timers: one per window and id, each due once per period, handed out earliest first.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/types.h"

struct WindowTimer {
    HWND window;
    UINT_PTR id;
    UINT period;
    TIMERPROC callback;
    uint64_t due;
    uint64_t order;  // when it was set: breaks ties between timers due at the same moment
};

class TimerQueue {
public:
    // Shortest period: a zero period would fire on every pass of the loop and never let it idle.
    static constexpr UINT MINIMUM_PERIOD = 10;

    // Sets the timer, or replaces the one of the same window and id: its period then starts anew.
    void Set(HWND window, UINT_PTR id, UINT period, TIMERPROC callback, uint64_t now);
    bool Kill(HWND window, UINT_PTR id);
    void KillWindow(HWND window);
    bool Exists(HWND window, UINT_PTR id) const;
    size_t Count() const { return timers.size(); }

    // The earliest due time among the timers accept() takes; HOST_NO_DEADLINE when none.
    uint64_t NextDue(const std::function<bool(HWND)>& accept) const;
    // The earliest timer due by now that accept() takes. When remove is set it is rescheduled one
    // period from now: a timer that comes late fires once, never once per missed period.
    bool TakeDue(uint64_t now, const std::function<bool(HWND)>& accept, bool remove, WindowTimer& fired);

private:
    std::vector<WindowTimer> timers;
    uint64_t nextOrder = 0;
};
