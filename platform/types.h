// Basic types, handles and message numbers of the handset platform, as the game uses them.
// Written from what the game calls; wide characters are UTF-16 code units as on the handset.
#pragma once

#include <cstddef>
#include <cstdint>

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef int32_t INT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uint32_t COLORREF;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef void* LPVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque handles: each points at a platform-side record the game never looks into.
struct HWND__;
struct HINSTANCE__;
struct HBITMAP__;
struct HICON__;
struct HKEY__;
struct HRSRC__;
struct HGLOBAL__;
struct HDC__;
struct HMENU__;
struct HGDIOBJ__;
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
typedef HBITMAP__* HBITMAP;
typedef HICON__* HICON;
typedef HKEY__* HKEY;
typedef HRSRC__* HRSRC;
typedef HGLOBAL__* HGLOBAL;
typedef HDC__* HDC;
typedef HMENU__* HMENU;
typedef void* HGDIOBJ;

// A resource number made into a name, as MAKEINTRESOURCE does on the handset.
inline LPCWSTR MAKEINTRESOURCE(uintptr_t id) {
    return reinterpret_cast<LPCWSTR>(id);
}
inline bool IS_INTRESOURCE(LPCWSTR name) {
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}
inline WORD LOWORD(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
inline WORD HIWORD(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
inline LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>((static_cast<uint32_t>(high & 0xFFFF) << 16) | static_cast<uint32_t>(low & 0xFFFF));
}
// The point of a pointer message, signed as the handset gives it.
inline int GET_X_LPARAM(LPARAM lParam) {
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
}
inline int GET_Y_LPARAM(LPARAM lParam) {
    return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
}
// WM_MOUSEWHEEL: the turn in the high word of wParam, WHEEL_DELTA a notch, positive away from the
// user; the low word holds the buttons down (MK_LBUTTON for the pointer messages).
constexpr int WHEEL_DELTA = 120;
constexpr WPARAM MK_LBUTTON = 0x0001;
inline int GET_WHEEL_DELTA_WPARAM(WPARAM wParam) {
    return static_cast<int16_t>(HIWORD(wParam));
}

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// Window messages the game sends, receives or handles.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
// The pointer (mouse, stylus or finger): lParam holds the point in screen pixels.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_USER = 0x0400;

// Virtual key codes of the handset keypad.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;

// Standard dialog command identifiers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
