#include "gfx/digit_font.h"

#include <cstddef>

#include "gfx/blit.h"
#include "gfx/colour.h"
#include "gfx/surface.h"
#include "platform/crt.h"

namespace {

constexpr int GLYPH_SIZE = 5;

// One glyph per digit, rows top to bottom, read left to right: '#' is a set pixel, '.' is left
// untouched (the glyphs have no background). Only the 4 reaches into the leftmost column.
constexpr const char* GLYPHS[10][GLYPH_SIZE] = {
    {"..##.", ".#..#", ".#..#", ".#..#", "..##."},  // 0
    {".##..", "..#..", "..#..", "..#..", ".###."},  // 1
    {"..##.", ".#..#", "...#.", "..#.#", ".####"},  // 2
    {"..##.", ".#..#", "...#.", ".#..#", "..##."},  // 3
    {"..##.", ".#.#.", "#..#.", "#####", "...#."},  // 4
    {".###.", ".#...", ".##..", "...#.", ".##.."},  // 5
    {"..##.", ".#...", ".###.", ".#..#", "..##."},  // 6
    {".####", ".#.#.", "...#.", "..#..", "..#.."},  // 7
    {"..##.", ".#..#", "..##.", ".#..#", "..##."},  // 8
    {"..##.", ".#..#", "..###", "....#", "..##."},  // 9
};

// Each glyph's pixels as a fixed list, read off the table once at compile time, so that a digit
// is a few stores rather than a walk over its 25 cells. Every list is padded to the longest by
// repeating its last pixel: storing a pixel twice leaves it the same, and with one count for all
// glyphs the store loop ends at the same place for every digit instead of at a branch that each
// new digit mispredicts.
constexpr int MOST_GLYPH_PIXELS = 12;  // the 4

struct GlyphPixels {
    int count = 0;  // before the padding
    int dx[MOST_GLYPH_PIXELS] = {};
    int dy[MOST_GLYPH_PIXELS] = {};
};

constexpr GlyphPixels PixelsOf(int digit) {
    GlyphPixels pixels;
    for (int dy = 0; dy < GLYPH_SIZE; ++dy) {
        for (int dx = 0; dx < GLYPH_SIZE; ++dx) {
            if (GLYPHS[digit][dy][dx] == '#') {
                pixels.dx[pixels.count] = dx;
                pixels.dy[pixels.count] = dy;
                ++pixels.count;
            }
        }
    }
    for (int i = pixels.count; i < MOST_GLYPH_PIXELS; ++i) {
        pixels.dx[i] = pixels.dx[pixels.count - 1];
        pixels.dy[i] = pixels.dy[pixels.count - 1];
    }
    return pixels;
}

constexpr GlyphPixels GLYPH_PIXELS[10] = {PixelsOf(0), PixelsOf(1), PixelsOf(2), PixelsOf(3), PixelsOf(4),
                                          PixelsOf(5), PixelsOf(6), PixelsOf(7), PixelsOf(8), PixelsOf(9)};

constexpr bool GlyphsFit() {
    int most = 0;
    for (const GlyphPixels& glyph : GLYPH_PIXELS) {
        most = glyph.count > most ? glyph.count : most;
    }
    return most == MOST_GLYPH_PIXELS;
}
static_assert(GlyphsFit(), "MOST_GLYPH_PIXELS is the longest glyph's count");

// Ten digits of a 32-bit number, any zero-padding width the game asks for, and the terminator.
constexpr int NUMBER_BUFFER = 16;

// Draws digit's glyph (at most 9) in the native pixel.
void DrawGlyph(uint32_t digit, Surface& surface, int32_t x, int32_t y, uint16_t pixel) {
    const GlyphPixels& glyph = GLYPH_PIXELS[digit];
    const bool wholeOnSurface = surface.origin != nullptr && surface.props.cBPP == 16 && x >= 0 && y >= 0 &&
                                int64_t{x} + GLYPH_SIZE <= surface.props.cxWidth &&
                                int64_t{y} + GLYPH_SIZE <= surface.props.cyHeight;
    if (!wholeOnSurface) {
        // At an edge each pixel is clipped on its own.
        for (int i = 0; i < glyph.count; ++i) {
            PutPixel(surface, x + glyph.dx[i], y + glyph.dy[i], pixel);
        }
        return;
    }
    // Every pixel is on the surface: the same stores PutPixel would make, without its tests.
    uint16_t* const at =
        surface.origin + (static_cast<ptrdiff_t>(x) * surface.xStep + static_cast<ptrdiff_t>(y) * surface.yStep);
    const ptrdiff_t xStep = surface.xStep;
    const ptrdiff_t yStep = surface.yStep;
    for (int i = 0; i < MOST_GLYPH_PIXELS; ++i) {
        at[glyph.dx[i] * xStep + glyph.dy[i] * yStep] = pixel;
    }
}

}  // namespace

void DrawDigit(uint32_t digit, Surface& surface, int32_t x, int32_t y, COLORREF colour) {
    if (digit > 9) {
        return;
    }
    DrawGlyph(digit, surface, x, y, ToNativeColour(surface, colour));
}

void DrawNumber(uint32_t number, Surface& surface, int32_t x, int32_t y, COLORREF colour, const WCHAR* format) {
    WCHAR text[NUMBER_BUFFER] = {};
    swprintf(text, NUMBER_BUFFER, format, number);
    // Never read past the buffer, whatever the formatting left in it.
    text[NUMBER_BUFFER - 1] = 0;
    const uint16_t pixel = ToNativeColour(surface, colour);
    for (int i = 0; i < NUMBER_BUFFER && text[i] != 0; ++i) {
        // Each character is read as a number on its own, as _wtol reads a one-character string:
        // anything but a digit reads as 0.
        const WCHAR character = text[i];
        const uint32_t digit = character >= u'0' && character <= u'9' ? static_cast<uint32_t>(character - u'0') : 0;
        DrawGlyph(digit, surface, x + DIGIT_ADVANCE * i, y, pixel);
    }
}
