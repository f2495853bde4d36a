// The small part of GDI the game uses: freeing objects and drawing dialog text.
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
