// GDI text and pictures, drawn into the dialog whose paint is under way.
#include "platform/dialog_manager.h"
#include "platform/gdi.h"
#include "platform/platform.h"

int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format) {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? platform->Dialogs().DrawText(dc, text, length, rect, format) : 0;
}

// Character spacing (dx) is the font's own: the game never asks for another.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const int* /*dx*/) {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? platform->Dialogs().ExtTextOut(dc, x, y, options, rect, text, length) : FALSE;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT colourUse) {
    Platform* platform = Platform::CurrentOrNull();
    if (platform == nullptr || bits == nullptr || info == nullptr || colourUse != DIB_RGB_COLORS) {
        return 0;
    }
    return platform->Dialogs().DrawBits(dc, x, y, width, height, sourceX, sourceY, startScan, lines, bits, *info);
}
