/*
 * Turns a COLORREF into a 16-bit pixel by masking and shifting its channels, with the surface's
 * format flags choosing the layout.
 */
#include "gfx/colour.h"

#include "gfx/surface.h"

uint16_t nativeKeyColour = 0;

uint16_t PackColour(DWORD format, COLORREF colour) {
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    if ((format & kfDirect565) != 0) {
        // KEY_COLOUR splits into red 0xF9, green 0x39, blue 0xC6 and packs to 0xF800 | 0x01C0 |
        // 0x18 = 0xF9D8.
        return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xF8) << 3) | (blue >> 3));
    }
    if ((format & kfDirect555) != 0) {
        return static_cast<uint16_t>(((red & 0xF8) << 7) | ((green & 0xF8) << 2) | (blue >> 3));
    }
    return 0;
}

uint16_t ToNativeColour(const Surface& surface, COLORREF colour) {
    if (surface.props.cBPP != 16) {
        return 0;
    }
    return PackColour(surface.props.ffFormat, colour);
}
