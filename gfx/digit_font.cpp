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
// is a few stores rather than a walk over its 25 cells.
struct GlyphPixels {
    int count = 0;
    int dx[GLYPH_SIZE * GLYPH_SIZE] = {};
    int dy[GLYPH_SIZE * GLYPH_SIZE] = {};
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
    return pixels;
}

constexpr GlyphPixels GLYPH_PIXELS[10] = {PixelsOf(0), PixelsOf(1), PixelsOf(2), PixelsOf(3), PixelsOf(4),
                                          PixelsOf(5), PixelsOf(6), PixelsOf(7), PixelsOf(8), PixelsOf(9)};

// Ten digits of a 32-bit number, any zero-padding width the game asks for, and the terminator.
constexpr int NUMBER_BUFFER = 16;

}  // namespace

void DrawDigit(uint32_t digit, Surface& surface, int32_t x, int32_t y, COLORREF colour) {
    const uint16_t pixel = ToNativeColour(surface, colour);
    if (digit > 9) {
        return;
    }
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
    for (int i = 0; i < glyph.count; ++i) {
        at[glyph.dx[i] * surface.xStep + glyph.dy[i] * surface.yStep] = pixel;
    }
}

void DrawNumber(uint32_t number, Surface& surface, int32_t x, int32_t y, COLORREF colour, const WCHAR* format) {
    WCHAR text[NUMBER_BUFFER] = {};
    swprintf(text, NUMBER_BUFFER, format, number);
    // Never read past the buffer, whatever the formatting left in it.
    text[NUMBER_BUFFER - 1] = 0;
    for (int i = 0; i < NUMBER_BUFFER && text[i] != 0; ++i) {
        // Each character is read as a number on its own; anything but a digit reads as 0.
        const WCHAR one[2] = {text[i], 0};
        DrawDigit(static_cast<uint32_t>(_wtol(one)), surface, x + DIGIT_ADVANCE * i, y, colour);
    }
}
