/*
 * Bounds-checked access to the picture's pixels; Set and Fill clear the top byte, so 0xFF123456 is
 * stored as 0x00123456.
 */
#include "platform/screen_image.h"

#include <algorithm>

namespace {
bool Inside(int x, int y) {
    return x >= 0 && y >= 0 && x < ScreenImage::WIDTH && y < ScreenImage::HEIGHT;
}
}  // namespace

uint32_t ScreenImage::At(int x, int y) const {
    // Pixel (2, 1) is at index 1 * 176 + 2 = 178.
    return Inside(x, y) ? pixels[y * WIDTH + x] : 0;
}

void ScreenImage::Set(int x, int y, uint32_t rgb) {
    if (Inside(x, y)) {
        pixels[y * WIDTH + x] = rgb & 0x00FFFFFF;
    }
}

void ScreenImage::Fill(uint32_t rgb) {
    std::fill(pixels.begin(), pixels.end(), rgb & 0x00FFFFFF);
}
