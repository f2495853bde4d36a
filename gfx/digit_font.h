// The scoreboard's tiny built-in font: ten digit glyphs of single pixels in a 5 x 5 cell.
#pragma once

#include <cstdint>

#include "platform/types.h"

class Surface;

// Pixels from one glyph's origin to the next.
constexpr int32_t DIGIT_ADVANCE = 6;

// Formats number with format (one unsigned conversion, e.g. u"%06u") and draws each character as
// a glyph, the first with its origin at (x, y). The text is held in a buffer wide enough for any
// 32-bit number with the field widths the game uses, so a ten-digit score is drawn whole.
void DrawNumber(uint32_t number, Surface& surface, int32_t x, int32_t y, COLORREF colour, const WCHAR* format);

// Draws the glyph of digit with its origin at (x, y); only its set pixels are written, each
// clipped on its own. A digit above 9 draws nothing.
void DrawDigit(uint32_t digit, Surface& surface, int32_t x, int32_t y, COLORREF colour);
