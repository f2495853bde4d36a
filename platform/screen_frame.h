// A picture as the display hands it to a host: the 176 x 220 screen read through its own layout,
// either the 16-bit frame buffer (565 or 555, whatever its pitches) or a picture of 0x00RRGGBB
// words. Hosts keep the frame as it is and turn it into a picture only when one is needed, with
// the one conversion below, so that every host shows the same picture for the same frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/screen_size.h"

struct ScreenFrame {
    enum class Format { None, Rgb565, Rgb555, Xrgb8888 };
    static constexpr int WIDTH = SCREEN_WIDTH;
    static constexpr int HEIGHT = SCREEN_HEIGHT;
    // Rows converted together where a frame's rows are not runs in memory (the rotated layout):
    // a column's eight 16-bit pixels then fill one register. Hosts that compare frames use the
    // same bands.
    static constexpr int BAND_ROWS = 8;

    Format format = Format::None;  // None: nothing to show
    const void* origin = nullptr;  // pixel (0, 0)
    ptrdiff_t xStep = 0;           // pixels from (x, y) to (x + 1, y); may be negative
    ptrdiff_t yStep = 0;           // pixels from (x, y) to (x, y + 1); may be negative

    // A packed picture of WIDTH x HEIGHT 0x00RRGGBB words, top row first.
    static ScreenFrame Picture(const uint32_t* pixels) { return {Format::Xrgb8888, pixels, 1, WIDTH}; }

    bool Empty() const { return format == Format::None || origin == nullptr; }
    // Rows lie in memory left to right, each a run of pixels.
    bool RowsAreRuns() const { return xStep == 1; }
    // Pixel (x, y) as 0x00RRGGBB; black for an empty frame. Reads one pixel, for checks and tests.
    uint32_t At(int x, int y) const;
};

// The picture colour of a 16-bit pixel. Each 5-bit channel is widened to 8 bits with its top bits
// repeated below it, so 31 gives 255. The 6-bit green of 565 is widened as if its lowest bit lay
// below a 5-bit value: a colour packed for 565 (green truncated to 5 bits, its sixth bit 0) shows
// exactly as the same colour packed for 555, so every mode gives the same picture. Each channel is
// formed in place within 16 bits and the three are joined last, which lets a vectorised loop work
// on eight pixels a register instead of four.
inline uint32_t Rgb565ToPicture(uint32_t pixel) {
    const uint16_t v = static_cast<uint16_t>(pixel);
    const uint16_t r = static_cast<uint16_t>(((v >> 8) & 0xF8) | (v >> 13));
    const uint16_t g = static_cast<uint16_t>(((v >> 3) & 0xFC) | ((v >> 8) & 0x07));
    const uint16_t b = static_cast<uint16_t>(((v << 3) & 0xF8) | ((v >> 2) & 0x07));
    return (uint32_t{r} << 16) | static_cast<uint16_t>((g << 8) | b);
}
inline uint32_t Rgb555ToPicture(uint32_t pixel) {
    const uint16_t v = static_cast<uint16_t>(pixel);
    const uint16_t r = static_cast<uint16_t>(((v >> 7) & 0xF8) | ((v >> 12) & 0x07));
    const uint16_t g = static_cast<uint16_t>(((v >> 2) & 0xF8) | ((v >> 7) & 0x07));
    const uint16_t b = static_cast<uint16_t>(((v << 3) & 0xF8) | ((v >> 2) & 0x07));
    return (uint32_t{r} << 16) | static_cast<uint16_t>((g << 8) | b);
}

// How a picture's pixels lie in memory.
enum class PictureOrder {
    Xrgb,  // 0x00RRGGBB words: the shot's picture, the desktop window's texture
    Rgba,  // the bytes R, G, B, A (opaque) in this order: a web canvas's image data
};

// Writes rows first to first + count - 1 of the frame (the whole screen unless asked) to out,
// which is where row `first` goes, `pitch` words from one row's start to the next one's (176 for
// a packed picture). An empty frame gives black.
void ConvertScreenFrame(const ScreenFrame& frame, uint32_t* out, ptrdiff_t pitch, int first = 0,
                        int count = ScreenFrame::HEIGHT, PictureOrder order = PictureOrder::Xrgb);
