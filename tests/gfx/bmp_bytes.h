// Builds the bytes of an uncompressed 24-bit Windows BMP file in memory, so that tests can make
// pictures of any size and content and hand them to CreateBitmapFromFileData.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/types.h"

namespace testBmp {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// colourAt(x, y) gives the COLORREF (0x00BBGGRR) of picture pixel (x, y), y = 0 the top row.
inline std::vector<uint8_t> Make24(int32_t width, int32_t height, const std::function<COLORREF(int, int)>& colourAt) {
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 14 + 40 + imageBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 14 + 40, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<uint32_t>(width), 4);
    PutLe(out, static_cast<uint32_t>(height), 4);  // positive: bottom row first
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, imageBytes, 4);
    PutLe(out, 3780, 4);
    PutLe(out, 3780, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int32_t y = height - 1; y >= 0; --y) {
        uint32_t written = 0;
        for (int32_t x = 0; x < width; ++x) {
            const COLORREF colour = colourAt(x, y);
            out.push_back(static_cast<uint8_t>(colour >> 16));  // blue
            out.push_back(static_cast<uint8_t>(colour >> 8));   // green
            out.push_back(static_cast<uint8_t>(colour));        // red
            written += 3;
        }
        for (; written < rowBytes; ++written) {
            out.push_back(0);
        }
    }
    return out;
}

}  // namespace testBmp
