// The full-screen display and key interface (GAPI) and the shell's full-screen switch.
#pragma once

#include "platform/types.h"

struct GXDisplayProperties {
    DWORD cxWidth;
    DWORD cyHeight;
    LONG cbxPitch;
    LONG cbyPitch;
    LONG cBPP;
    DWORD ffFormat;
};
static_assert(sizeof(GXDisplayProperties) == 24, "the display record is 24 bytes");

constexpr DWORD kfLandscape = 0x8;
constexpr DWORD kfPalette = 0x10;
constexpr DWORD kfDirect = 0x20;
constexpr DWORD kfDirect555 = 0x40;
constexpr DWORD kfDirect565 = 0x80;

constexpr DWORD GX_FULLSCREEN = 0x01;

int GXOpenDisplay(HWND window, DWORD flags);
int GXCloseDisplay();
void* GXBeginDraw();
int GXEndDraw();
int GXOpenInput();
int GXCloseInput();
int GXSuspend();
int GXResume();
// Answers the display the run was started with, also before main runs.
GXDisplayProperties GXGetDisplayProperties();

constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;

BOOL SHFullScreen(HWND window, DWORD state);
