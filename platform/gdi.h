// The small part of GDI the game uses: freeing objects and drawing dialog text.
#pragma once

#include "platform/types.h"

BOOL DeleteObject(HGDIOBJ object);

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT ETO_OPAQUE = 0x0002;

int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const int* dx);
