// The About dialog: the program's name, version and credits, full screen with a soft-key bar.
#pragma once

#include "platform/types.h"

constexpr int IDD_ABOUT = 174;
constexpr UINT IDR_ABOUT_BAR = 153;
constexpr int IDC_ABOUT_VERSION = 1046;
constexpr int IDC_ABOUT_PRODUCT = 1012;
constexpr int IDC_ABOUT_CREDITS = 1048;
constexpr UINT IDS_ABOUT_TITLE = 50025;
constexpr UINT IDS_PRODUCT = 50029;
constexpr UINT IDS_VERSION = 50030;
constexpr UINT IDS_CREDITS = 50031;
constexpr int LOAD_TEXT_SIZE = 400;

// The string `id` in the program's one shared buffer of LOAD_TEXT_SIZE characters, or null when
// the string table has no such string. The next call overwrites it.
const WCHAR* LoadText(UINT id);

BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The About dialog, modal, owned by `owner` (the main window).
INT_PTR ShowAboutDialog(HWND owner);
