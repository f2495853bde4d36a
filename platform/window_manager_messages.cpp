// WindowManager: the message queue, the loop's waiting, dispatch, timers and host events.
#include <algorithm>
#include <cinttypes>

#include "platform/display.h"
#include "platform/host/host.h"
#include "platform/trace.h"
#include "platform/window_manager.h"
#include "platform/window_manager_records.h"

// Runs the message loop: it picks the next ready message, waits in the host when there is none,
// and turns host events into posted messages. Get alternates between TakeReady and WaitEvent;
// HandleHostEvent and HandlePointer put their results in the queue, where the next TakeReady finds
// them. Dispatch reaches the window procedure through Call, which falls back on DefaultProc, and
// then runs the hooks. Queue, timers and paints share this one filter test: a filter window also
// admits its descendants, a range includes both its ends, and 0 with 0 admits every message.
bool WindowManager::Matches(const Filter& filter, HWND window, UINT message) const {
    if (message == WM_QUIT) {
        return true;  // the quit message passes every filter
    }
    if (filter.window != nullptr && (window == nullptr || !IsSelfOrDescendant(window, filter.window))) {
        return false;
    }
    return (filter.min == 0 && filter.max == 0) || (message >= filter.min && message <= filter.max);
}

// The time is cut to its low 32 bits and so wraps around. The point is always 0,0; pointer
// messages carry their position in lParam.
void WindowManager::Fill(MSG* message, HWND window, UINT number, WPARAM wParam, LPARAM lParam) const {
    *message = MSG{window, number, wParam, lParam, static_cast<DWORD>(host.Now()), POINT{0, 0}};
}

// What is ready now, in the handset's order: posted messages (oldest first), the quit message,
// the earliest due timer, and last a paint, which therefore comes only when nothing else waits.
bool WindowManager::TakeReady(MSG* message, const Filter& filter, bool remove) {
    // Messages the filter refuses are stepped over and keep their place. The erase makes the
    // iterator invalid, which is harmless only because the method returns straight after.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (Matches(filter, it->hwnd, it->message)) {
            *message = *it;
            if (remove) {
                queue.erase(it);
            }
            return true;
        }
    }
    // Quit is a flag, not a queue entry, so it comes after every posted message the filter admits,
    // even one posted later than PostQuit.
    if (quitPosted) {
        Fill(message, nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
        if (remove) {
            // Taking the message uses it up: a nested loop that ends on WM_QUIT must call
            // PostQuitMessage again if the outer loop is to end too.
            quitPosted = false;
        }
        return true;
    }
    auto accept = [&](HWND window) { return Matches(filter, window, WM_TIMER); };
    WindowTimer timer;
    if (timers.TakeDue(host.Now(), accept, remove, timer)) {
        // The callback travels in lParam, where Dispatch picks it up; zero there means the window
        // procedure gets the message.
        Fill(message, timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.callback));
        return true;
    }
    for (auto& [handle, record] : windows) {
        auto window = reinterpret_cast<HWND>(handle);
        if (record->visible && record->needsPaint && !record->destroying && Matches(filter, window, WM_PAINT)) {
            Fill(message, window, WM_PAINT, 0, 0);
            if (remove) {
                record->needsPaint = false;
            }
            return true;
        }
    }
    return false;
}

// Answers -1 at once for a null message or a dead filter window. The window is checked only on
// entry, not again after each wait.
BOOL WindowManager::Get(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    if (message == nullptr || (window != nullptr && Lookup(window) == nullptr)) {
        return -1;
    }
    Filter filter = {window, filterMin, filterMax};
    for (;;) {
        if (TakeReady(message, filter, true)) {
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        // Nothing to hand out: block in the host until an event comes or the next timer is due.
        uint64_t deadline = timers.NextDue([&](HWND each) { return Matches(filter, each, WM_TIMER); });
        // The deadline counts only timers the filter admits. If a refused timer that was already
        // due counted, the wait would have no time left and the loop would spin.
        HostEvent event;
        if (host.WaitEvent(deadline, event)) {
            HandleHostEvent(event);
        }
    }
}

// Never waits and never reads host events, so input the host still holds is not seen until Get
// runs. WM_QUIT gives TRUE here, unlike in Get, so the caller must look at the message itself.
BOOL WindowManager::Peek(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr) {
        return FALSE;
    }
    Filter filter = {window, filterMin, filterMax};
    return TakeReady(message, filter, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WindowManager::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window posts to the thread: GetMessageW hands it out, DispatchMessageW drops it.
    if (window != nullptr && Lookup(window) == nullptr) {
        return FALSE;
    }
    MSG posted;
    Fill(&posted, window, message, wParam, lParam);
    // Stored with the time of posting. Only the two parameter values are queued, so anything they
    // point at must live until the message is dispatched.
    queue.push_back(posted);
    return TRUE;
}

LRESULT WindowManager::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Lookup(window) == nullptr) {
        return 0;
    }
    return Call(window, message, wParam, lParam);
}

LRESULT WindowManager::Call(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = Lookup(window);
    if (record == nullptr) {
        return 0;
    }
    WNDPROC procedure = record->procedure;
    // The record may be gone when the procedure returns (it can destroy its own window).
    return procedure != nullptr ? procedure(window, message, wParam, lParam)
                                : DefaultProc(window, message, wParam, lParam);
}

LRESULT WindowManager::Dispatch(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    LRESULT result = 0;
    // A timer with a callback skips the window procedure, and the result stays 0. A nonzero lParam
    // is called as a function, so nobody may post WM_TIMER with other data in it.
    if (message->message == WM_TIMER && message->lParam != 0) {
        auto callback = reinterpret_cast<TIMERPROC>(message->lParam);
        callback(message->hwnd, WM_TIMER, message->wParam, static_cast<DWORD>(host.Now()));
    } else if (message->hwnd != nullptr) {
        result = Call(message->hwnd, message->message, message->wParam, message->lParam);
    }
    // Writes are batched per handled message: what the handler stored reaches the disk now.
    if (afterDispatch) {
        afterDispatch();
    }
    // Both hooks also run after a message with a null or vanished window, which reached no
    // procedure at all.
    if (programObserver != nullptr) {
        programObserver(observerContext, message);
    }
    return result;
}

LRESULT WindowManager::DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = Lookup(window);
    if (record == nullptr) {
        return 0;
    }
    switch (message) {
        case WM_CLOSE:
            // The record is freed in here, so the case must return without touching it. A
            // procedure that handles WM_CLOSE itself and does not pass it on keeps its window
            // open.
            Destroy(window);
            return 0;
        case WM_PAINT:
            record->needsPaint = false;
            return 0;
        case WM_SETTEXT:
            record->text = lParam != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string();
            return TRUE;
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<LPWSTR>(lParam);
            // A zero size has to be caught here, since the subtraction below would wrap to a huge
            // count.
            if (buffer == nullptr || wParam == 0) {
                return 0;
            }
            // wParam counts the terminator. With 10 units of text and a wParam of 5, the count is
            // min(10, 4) = 4; four units are copied, buffer[4] becomes 0 and the answer is 4.
            size_t count = std::min(record->text.size(), static_cast<size_t>(wParam - 1));
            record->text.copy(buffer, count);
            buffer[count] = 0;
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(record->text.size());
        default:
            return 0;
    }
}

void WindowManager::PostQuit(int exitCode) {
    // Two calls before the loop looks give a single WM_QUIT, with the later exit code.
    quitPosted = true;
    quitCode = exitCode;
}

UINT_PTR WindowManager::SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback) {
    if (window != nullptr && Lookup(window) == nullptr) {
        return 0;
    }
    if (window == nullptr) {
        // A timer of no window keeps its id only when it replaces one; otherwise it gets a new id.
        if (id == 0 || !timers.Exists(nullptr, id)) {
            // Passes over ids in use, and over 0 should the counter wrap. If id 7 is asked for and
            // no such timer exists, the first caller gets 1 and the next 2, so callers must keep
            // the returned id for KillTimer.
            while (timers.Exists(nullptr, nextThreadTimer) || nextThreadTimer == 0) {
                ++nextThreadTimer;
            }
            id = nextThreadTimer++;
        }
    } else if (id == 0) {
        return 0;  // the answer must be the id, and nonzero: id 0 cannot be told from failure
    }
    timers.Set(window, id, elapseMs, callback, host.Now());
    trace.Line("timer set %" PRIuPTR " %u", id, elapseMs);
    return id;
}

BOOL WindowManager::KillTimer(HWND window, UINT_PTR id) {
    if (!timers.Kill(window, id)) {
        return FALSE;
    }
    trace.Line("timer kill %" PRIuPTR, id);
    return TRUE;
}

void WindowManager::RequestClose() {
    // The flag must be set before the host is woken; in the other order the loop could read the
    // event first and merely bring the window forward. Only this atomic and the host are touched,
    // as the other members belong to the program's thread.
    closeRequested.store(true);
    host.PostClose();
}

void WindowManager::HandleHostEvent(const HostEvent& event) {
    HWND main = MainWindow();
    // Keys go to the focus window, or to the main window when none has the focus. They are posted,
    // not sent, so they wait behind messages already queued.
    HWND target = focus != nullptr ? focus : main;
    switch (event.kind) {
        case HostEvent::Kind::KeyDown:
            if (target != nullptr) {
                Post(target, WM_KEYDOWN, event.key, 1);
            }
            break;
        case HostEvent::Kind::KeyUp:
            if (target != nullptr) {
                Post(target, WM_KEYUP, event.key, static_cast<LPARAM>(0xC0000001u));
            }
            break;
        case HostEvent::Kind::Char:
            if (target != nullptr) {
                Post(target, WM_CHAR, event.ch, 1);
            }
            break;
        case HostEvent::Kind::FocusOut:
            // Hosts may report one loss twice (focus gone, then minimised): only the first counts.
            if (hostFocused) {
                hostFocused = false;
                // Remembered so that FocusIn can give the focus back to the same control. The main
                // window alone is told of the loss, whichever child had the focus.
                focusBeforeLoss = focus;
                focus = nullptr;
                if (main != nullptr) {
                    Post(main, WM_KILLFOCUS, 0, 0);
                }
            }
            break;
        case HostEvent::Kind::FocusIn:
            if (!hostFocused) {
                hostFocused = true;
                // Falls back on the main window when nothing had the focus before the loss or that
                // window has since been destroyed.
                focus = focusBeforeLoss != nullptr && Lookup(focusBeforeLoss) != nullptr ? focusBeforeLoss : main;
                focusBeforeLoss = nullptr;
                if (main != nullptr) {
                    Post(main, WM_SETFOCUS, 0, 0);
                }
            }
            break;
        case HostEvent::Kind::Expose:
            display.ShowScreen();
            for (auto& [handle, record] : windows) {
                if (record->parent == nullptr && record->visible) {
                    record->needsPaint = true;
                }
            }
            break;
        case HostEvent::Kind::PointerDown:
        case HostEvent::Kind::PointerMove:
        case HostEvent::Kind::PointerUp:
        case HostEvent::Kind::Wheel:
            HandlePointer(event);
            break;
        case HostEvent::Kind::Raise:
            // RequestClose wakes the loop with a Raise: that one is a close, not a raise.
            if (!closeRequested.exchange(false)) {
                host.BringToFront();
                trace.Line("raise");
                break;
            }
            [[fallthrough]];
        case HostEvent::Kind::Close:
            if (main != nullptr) {
                // Only asks: the main window's procedure decides whether to close. With no main
                // window the request is dropped.
                Post(main, WM_CLOSE, 0, 0);
            }
            break;
    }
}

HWND WindowManager::WindowAt(int x, int y) const {
    // Goes backwards because higher handles are newer. The right and bottom edges lie outside: x
    // 10 with width 100 covers 10 to 109. A point in no window falls to the main window.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const Window& record = *it->second;
        if (record.parent == nullptr && record.visible && !record.destroying && x >= record.x &&
            x < record.x + record.width && y >= record.y && y < record.y + record.height) {
            return reinterpret_cast<HWND>(it->first);
        }
    }
    return MainWindow();
}

void WindowManager::HandlePointer(const HostEvent& event) {
    const LPARAM point = MAKELPARAM(event.x, event.y);
    switch (event.kind) {
        case HostEvent::Kind::PointerDown:
            pressedWindow = WindowAt(event.x, event.y);
            if (pressedWindow != nullptr) {
                Post(pressedWindow, WM_LBUTTONDOWN, MK_LBUTTON, point);
            }
            break;
        case HostEvent::Kind::PointerMove:
            // Only a press is followed; a window gone since hears nothing more of it.
            if (pressedWindow != nullptr && Lookup(pressedWindow) != nullptr) {
                Post(pressedWindow, WM_MOUSEMOVE, MK_LBUTTON, point);
            }
            break;
        case HostEvent::Kind::PointerUp:
            if (pressedWindow != nullptr && Lookup(pressedWindow) != nullptr) {
                Post(pressedWindow, WM_LBUTTONUP, 0, point);
            }
            // Cleared even when the window has gone, so moves after the release are not taken for
            // a drag.
            pressedWindow = nullptr;
            break;
        case HostEvent::Kind::Wheel: {
            HWND target = WindowAt(event.x, event.y);
            // The turn travels in 16 bits.
            const int notches = std::clamp(event.wheel, -INT16_MAX / WHEEL_DELTA, INT16_MAX / WHEEL_DELTA);
            // With a WHEEL_DELTA of 120 the limit is 32767 / 120 = 273 notches, and 273 * 120 =
            // 32760 still fits. One notch back is -120, or 0xFF88 as a WORD; going through WORD
            // keeps the sign from spreading into the upper bits of a 64-bit WPARAM.
            const auto turn = static_cast<WORD>(static_cast<int16_t>(notches * WHEEL_DELTA));
            if (target != nullptr && notches != 0) {
                Post(target, WM_MOUSEWHEEL, static_cast<WPARAM>(turn) << 16, point);
            }
            break;
        }
        default:
            break;
    }
}
