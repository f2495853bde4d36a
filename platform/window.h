// Windows, window classes and the message loop of the handset platform.
#pragma once

#include "platform/types.h"

// Declares the Win32-style windowing calls, with the structures and constants they take. A program
// registers a class with its procedure, makes windows of it with CreateWindowExW, then loops over
// GetMessageW, TranslateMessage and DispatchMessageW, which bring messages to that procedure. What
// the procedure does not handle goes on to DefWindowProcW, and PostQuitMessage ends the loop.
// Windows are known to callers by handle alone.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;

constexpr UINT WM_GETTEXTLENGTH = 0x000E;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    void* hCursor;
    void* hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

// As wide as a pointer, so a procedure or an object address survives SetWindowLongPtrW whole.
typedef intptr_t LONG_PTR;

// What WM_CREATE's lParam points at.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height stands before width and y before x, so a positional initializer must follow this
    // order.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

WORD RegisterClassW(const WNDCLASSW* windowClass);
// WS_CHILD decides how two arguments are read: with it, parent is required and menu carries the
// child id; without it, a given parent leads to the owner.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
BOOL ShowWindow(HWND window, int command);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL DestroyWindow(HWND window);
BOOL SetForegroundWindow(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// Never waits: answers what GetMessageW would hand out now, or FALSE.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Beside the handset's functions: the one observer the program may set, called after every
// message the program's loop or a dialog's loop has dispatched, once the platform has written what
// its handler stored. A null observer removes it.
using DISPATCHOBSERVER = void (*)(void* context, const MSG* message);
void SetDispatchObserver(DISPATCHOBSERVER observer, void* context);

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL GetClientRect(HWND window, RECT* rect);

BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);
HWND GetDlgItem(HWND dialog, int id);

// Per-window values: the procedure (for subclassing), the child id, the style, one user value.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWLP_USERDATA = -21;
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
