// The window free functions, on the platform's WindowManager. Without a platform they fail.
#include "platform/window.h"

#include "platform/platform.h"
#include "platform/window_manager.h"

namespace {

// Turns the free window functions into calls on the current platform's WindowManager. Windows()
// looks the manager up afresh for every call, so no pointer to it is kept here and this code has
// no state of its own. Handles, filters and texts are passed on as given and judged by the
// manager. With no platform, a function with a result answers its failure value (nullptr, FALSE,
// 0, or -1 from GetMessageW), and a void one does nothing.
WindowManager* Windows() {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? &platform->Windows() : nullptr;
}

}  // namespace

// The pointer is tested before it is dereferenced, because the manager takes the class by
// reference. Atoms are counted up from 0xC000, which leaves 0 to mean failure.
WORD RegisterClassW(const WNDCLASSW* windowClass) {
    WindowManager* windows = Windows();
    return windows != nullptr && windowClass != nullptr ? windows->RegisterClass(*windowClass) : 0;
}

// WM_CREATE runs inside this call, so the window procedure is entered before the caller has the
// handle. Null also comes back for an unknown class, a dead parent, or a WM_CREATE handler that
// answers -1.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Create(exStyle, className, windowName, style, x, y, width, height, parent,
                                                menu, instance, param)
                              : nullptr;
}

// May answer REMOTE_WINDOW, which has no record here: IsWindow and SetForegroundWindow know it,
// while calls that need a record treat it as an unknown window.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Find(className, windowName) : nullptr;
}

// The result is the earlier visibility, not success: showing a hidden window for the first time
// answers FALSE.
BOOL ShowWindow(HWND window, int command) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Show(window, command) : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Move(window, x, y, width, height, repaint) : FALSE;
}

BOOL DestroyWindow(HWND window) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Destroy(window) : FALSE;
}

BOOL SetForegroundWindow(HWND window) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->SetForeground(window) : FALSE;
}

HWND SetFocus(HWND window) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->SetFocus(window) : nullptr;
}

// With no platform the observer is dropped, not kept for later, so it must be set once the
// platform exists.
void SetDispatchObserver(DISPATCHOBSERVER observer, void* context) {
    WindowManager* windows = Windows();
    if (windows != nullptr) {
        windows->SetObserver(observer, context);
    }
}

HWND GetFocus() {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->GetFocus() : nullptr;
}

BOOL IsWindow(HWND window) {
    WindowManager* windows = Windows();
    return windows != nullptr && windows->IsWindow(window) ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Parent(window) : nullptr;
}

// FALSE means WM_QUIT was taken, so failure needs the third value -1. A loop that tests only for
// nonzero would keep turning on it; test for greater than 0.
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Get(message, window, filterMin, filterMax) : -1;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Peek(message, window, filterMin, filterMax, removeFlags) : FALSE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Post(window, message, wParam, lParam) : FALSE;
}

// Runs the procedure at once, ahead of anything queued, and without the after-dispatch hook or the
// observer, which belong to DispatchMessageW.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Send(window, message, wParam, lParam) : 0;
}

// Typed characters come from the host as their own events, so a key press has nothing to add.
BOOL TranslateMessage(const MSG* /*message*/) {
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Dispatch(message) : 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->DefaultProc(window, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
    WindowManager* windows = Windows();
    if (windows != nullptr) {
        windows->PostQuit(exitCode);
    }
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->BeginPaint(window, paint) : nullptr;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->EndPaint(window, paint) : FALSE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->Invalidate(window, rect, erase) : FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->ClientRect(window, rect) : FALSE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->SetText(window, text) : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->GetText(window, buffer, maxCount) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->DlgItem(dialog, id) : nullptr;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->GetLong(window, index) : 0;
}

// Gives back the earlier value, which a subclassing caller needs to pass messages on to the old
// procedure. A 0 may be either that value or a failure.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    WindowManager* windows = Windows();
    return windows != nullptr ? windows->SetLong(window, index, value) : 0;
}
