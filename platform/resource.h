// Resources compiled into the program, addressed by number.
#pragma once

#include "platform/types.h"

// Resource types as numbers made into names; the sounds use the named type "WAVE".
constexpr uintptr_t RT_BITMAP_ID = 2;
constexpr uintptr_t RT_MENU_ID = 4;
constexpr uintptr_t RT_DIALOG_ID = 5;
constexpr uintptr_t RT_STRING_ID = 6;
constexpr uintptr_t RT_RCDATA_ID = 10;
constexpr uintptr_t RT_GROUP_ICON_ID = 14;
#define RT_BITMAP MAKEINTRESOURCE(RT_BITMAP_ID)
#define RT_MENU MAKEINTRESOURCE(RT_MENU_ID)
#define RT_DIALOG MAKEINTRESOURCE(RT_DIALOG_ID)
#define RT_STRING MAKEINTRESOURCE(RT_STRING_ID)
#define RT_RCDATA MAKEINTRESOURCE(RT_RCDATA_ID)
#define RT_GROUP_ICON MAKEINTRESOURCE(RT_GROUP_ICON_ID)

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
HRSRC FindResourceW(HINSTANCE instance, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);

// The bitmap's pixels as the handset's display driver hands them to a 24-bit DIB section:
// rows bottom-up, blue-green-red triples, each row ((width + 3) / 4) * 4 pixels long.
struct BitmapRows {
    const BYTE* rows;
    LONG width;
    LONG height;
    HGDIOBJ section;  // owns the rows; freed with DeleteObject
};

// Decodes a loaded bitmap into 24-bit rows; rows is null when the bitmap cannot be read.
BitmapRows ReadBitmapRows(HBITMAP bitmap);
