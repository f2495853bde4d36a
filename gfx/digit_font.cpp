#include "gfx/digit_font.h"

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

// Ten digits of a 32-bit number, any zero-padding width the game asks for, and the terminator.
constexpr int NUMBER_BUFFER = 16;

}  // namespace

void DrawDigit(uint32_t digit, Surface& surface, int32_t x, int32_t y, COLORREF colour) {
    const uint16_t pixel = ToNativeColour(surface, colour);
    if (digit > 9) {
        return;
    }
    for (int dy = 0; dy < GLYPH_SIZE; ++dy) {
        const char* row = GLYPHS[digit][dy];
        for (int dx = 0; dx < GLYPH_SIZE; ++dx) {
            if (row[dx] == '#') {
                PutPixel(surface, x + dx, y + dy, pixel);
            }
        }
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
