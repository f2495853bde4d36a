// BMP file bytes for the sprite tests, with each pixel given as the COLORREF the game names
// colours by; written by the shared BMP maker.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/types.h"
#include "support/bmp_bytes.h"

namespace testBmp {

// An uncompressed 24-bit picture, bottom row first as usual; colourAt(x, y) gives the COLORREF
// (0x00BBGGRR) of picture pixel (x, y), y = 0 the top row.
inline std::vector<uint8_t> Make24(int32_t width, int32_t height, const std::function<COLORREF(int, int)>& colourAt) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const COLORREF colour = colourAt(x, y);
            // COLORREF keeps red lowest; the maker takes 0x00RRGGBB.
            pixels.push_back(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
        }
    }
    const std::string bytes = MakeBmp(width, height, pixels, 24);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace testBmp
