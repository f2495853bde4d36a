/*
 * Keeps window timers in an unsorted vector and finds them by scanning it, with the current time
 * handed in by the caller instead of read from a clock. NextDue gives the moment a loop may wait
 * until, and TakeDue copies out the timer to fire. Set and TakeDue share one rising counter, which
 * orders timers that fall due at the same moment.
 */
#include "platform/timer_queue.h"

#include <algorithm>

#include "platform/host/host.h"

void TimerQueue::Set(HWND window, UINT_PTR id, UINT period, TIMERPROC callback, uint64_t now) {
    period = std::max(period, MINIMUM_PERIOD);
    // A zero period set at 1000 is raised to 10 and falls due at 1010.
    WindowTimer timer = {window, id, period, callback, now + period, nextOrder++};
    for (WindowTimer& existing : timers) {
        if (existing.window == window && existing.id == id) {
            existing = timer;
            return;
        }
    }
    timers.push_back(timer);
}

bool TimerQueue::Kill(HWND window, UINT_PTR id) {
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const WindowTimer& t) { return t.window == window && t.id == id; });
    if (found == timers.end()) {
        return false;
    }
    timers.erase(found);
    return true;
}

void TimerQueue::KillWindow(HWND window) {
    std::erase_if(timers, [&](const WindowTimer& t) { return t.window == window; });
}

bool TimerQueue::Exists(HWND window, UINT_PTR id) const {
    return std::any_of(timers.begin(), timers.end(),
                       [&](const WindowTimer& t) { return t.window == window && t.id == id; });
}

uint64_t TimerQueue::NextDue(const std::function<bool(HWND)>& accept) const {
    uint64_t next = HOST_NO_DEADLINE;
    for (const WindowTimer& timer : timers) {
        if (timer.due < next && accept(timer.window)) {
            next = timer.due;
        }
    }
    return next;
}

bool TimerQueue::TakeDue(uint64_t now, const std::function<bool(HWND)>& accept, bool remove, WindowTimer& fired) {
    WindowTimer* first = nullptr;
    for (WindowTimer& timer : timers) {
        if (timer.due <= now && accept(timer.window) &&
            (first == nullptr || timer.due < first->due || (timer.due == first->due && timer.order < first->order))) {
            first = &timer;
        }
    }
    if (first == nullptr) {
        return false;
    }
    // Copied before the rescheduling, so fired keeps the due time that was met.
    fired = *first;
    if (remove) {
        // Counted from now, not from the old due time: period 50, due at 100 and taken at 270
        // gives 320. The new order puts it behind timers already set for 320.
        first->due = now + first->period;
        first->order = nextOrder++;
    }
    return true;
}
