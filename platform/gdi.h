// The small part of GDI the game uses: freeing objects, and drawing dialog text and pictures.
#pragma once

#include "platform/types.h"

BOOL DeleteObject(HGDIOBJ object);

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Text is drawn in black on an opaque white cell, with the dialog font, into the dialog whose
// paint is under way (the device context BeginPaint gave); elsewhere nothing is drawn.
int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const int* dx);

// A device-independent bitmap's header. Only 16-bit pixels with the colour masks that follow the
// header are drawn: those of 565 or 555, the game's own pixel forms.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative: the top row comes first
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    DWORD bmiColors[3];  // with BI_BITFIELDS: the red, green and blue masks
};
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

// Copies the width x height block at (sourceX, sourceY) of the bitmap, counted from its top row,
// to (x, y) of the dialog whose paint is under way, in its page's coordinates, clipped to the
// page. Rows are rows of the whole bitmap (startScan 0, lines its height, as the game passes
// them); each row is padded to four bytes. The number of rows drawn, 0 for a bitmap of another form or outside a paint.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT colourUse);
