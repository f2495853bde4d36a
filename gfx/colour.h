// Colours: the Windows COLORREF form the program names them in (0x00BBGGRR) and the display's
// native 16-bit form that every Surface and Sprite holds.
#pragma once

#include <cstdint>

#include "platform/types.h"

class Surface;

// The pink magenta painted around every sprite picture: those pixels are left out of keyed blits.
constexpr COLORREF KEY_COLOUR = 0x00C639F9;
// The key that makes a blit opaque; packing never produces this value, so no colour is lost.
constexpr uint32_t NO_KEY = 0xFFFF;

// KEY_COLOUR in the back buffer's native form; set once at start-up, read by every keyed blit.
extern uint16_t nativeKeyColour;

// Packs a colour for a display format; channels are truncated, never rounded. In 565 the green
// keeps five bits (bit 5 stays 0), so white is 0xFFDF. 0 for a format that is neither 565 nor 555.
uint16_t PackColour(DWORD format, COLORREF colour);

// The native pixel of a colour for a Surface; 0 when the Surface is not 16 bits per pixel.
uint16_t ToNativeColour(const Surface& surface, COLORREF colour);
