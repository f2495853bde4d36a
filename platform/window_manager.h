// The window system: window classes and windows (top-level, owned and child), the focus, the
// message queue with its paints and timers, and the turning of host events into messages.
// Everything runs on the program's one thread, except RequestClose.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/timer_queue.h"
#include "platform/types.h"
#include "platform/window.h"

class Host;
class Trace;
class Display;
class InstanceLock;
struct HostEvent;

class WindowManager {
public:
    // The handle FindWindowW gives for the main window of another copy of the program that holds
    // the home folder; SetForegroundWindow on it asks that copy to come forward.
    static constexpr uintptr_t REMOTE_WINDOW = 0x7FFC;

    WindowManager(Host& host, Trace& trace, Display& display, InstanceLock* instance);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Runs after every dispatched message has been handled (the platform flushes the registry).
    void SetAfterDispatch(std::function<void()> hook) { afterDispatch = std::move(hook); }
    // The program's own observer, called after that hook with the message just handled.
    void SetObserver(void (*observer)(void* context, const MSG* message), void* context) {
        programObserver = observer;
        observerContext = context;
    }

    // Window classes and windows.
    WORD RegisterClass(const WNDCLASSW& windowClass);
    HWND Create(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
    HWND Find(LPCWSTR className, LPCWSTR windowName) const;
    bool IsWindow(HWND window) const;
    BOOL Show(HWND window, int command);
    BOOL Move(HWND window, int x, int y, int width, int height, BOOL repaint);
    BOOL Destroy(HWND window);
    BOOL SetForeground(HWND window);
    HWND SetFocus(HWND window);
    HWND GetFocus() const { return focus; }
    HWND Parent(HWND window) const;
    HWND Owner(HWND window) const;
    bool IsVisible(HWND window) const;
    // The first live top-level window that nothing owns: the one host focus and close go to.
    HWND MainWindow() const;
    BOOL SetText(HWND window, LPCWSTR text);
    int GetText(HWND window, LPWSTR buffer, int maxCount);
    const std::u16string* Text(HWND window) const;
    HWND DlgItem(HWND dialog, int id) const;
    LONG_PTR GetLong(HWND window, int index) const;
    LONG_PTR SetLong(HWND window, int index, LONG_PTR value);
    BOOL ClientRect(HWND window, RECT* rect) const;

    // Painting. A window is painted once per invalidation, even when its procedure forgets to
    // validate it, so a careless procedure cannot keep the loop busy.
    HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
    BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
    BOOL Invalidate(HWND window, const RECT* rect, BOOL erase);
    bool NeedsPaint(HWND window) const;
    // The window of a device context BeginPaint handed out.
    HWND DcWindow(HDC dc) const;

    // Messages.
    BOOL Get(MSG* message, HWND window, UINT filterMin, UINT filterMax);
    BOOL Peek(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
    BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(const MSG* message);
    LRESULT DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int exitCode);
    size_t QueuedCount() const { return queue.size(); }

    // Timers.
    UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback);
    BOOL KillTimer(HWND window, UINT_PTR id);
    const TimerQueue& Timers() const { return timers; }

    // From any thread: the program is asked to close as its close button does (a termination
    // signal). The host is woken with a Raise event, which the loop then reads as a close.
    void RequestClose();

private:
    struct WindowClass;
    struct Window;
    struct Filter {
        HWND window;
        UINT min;
        UINT max;
    };

    Window* Lookup(HWND window) const;
    bool Matches(const Filter& filter, HWND window, UINT message) const;
    bool IsSelfOrDescendant(HWND window, HWND ancestor) const;
    bool TakeReady(MSG* message, const Filter& filter, bool remove);
    void HandleHostEvent(const HostEvent& event);
    void HandlePointer(const HostEvent& event);
    // The top-level window under a screen point: the last made of those shown that holds it.
    HWND WindowAt(int x, int y) const;
    LRESULT Call(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Fill(MSG* message, HWND window, UINT number, WPARAM wParam, LPARAM lParam) const;

    Host& host;
    Trace& trace;
    Display& display;
    InstanceLock* instance;
    std::function<void()> afterDispatch;
    void (*programObserver)(void* context, const MSG* message) = nullptr;
    void* observerContext = nullptr;

    std::map<std::u16string, std::unique_ptr<WindowClass>> classes;
    WORD nextAtom = 0xC000;
    std::map<uintptr_t, std::unique_ptr<Window>> windows;  // by handle; handles grow, so creation order
    uintptr_t nextHandle = 0x10000;
    HWND focus = nullptr;
    HWND focusBeforeLoss = nullptr;
    bool hostFocused = true;

    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    TimerQueue timers;
    UINT_PTR nextThreadTimer = 1;
    std::atomic<bool> closeRequested{false};
    // The window a press went to: its moves and its release follow it there.
    HWND pressedWindow = nullptr;
};
