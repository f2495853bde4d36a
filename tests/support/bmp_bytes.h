// Windows BMP files made in memory, for decoding tests: 1, 4 or 8 bits with a palette (8 as the
// game's pictures are), 24 or 32 bits, rows stored bottom-up (the usual way) or top-down.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// pixels: width * height colours 0x00RRGGBB, top row first; a paletted file has at most 1 << bits
// of them.
inline std::string MakeBmp(int width, int height, const std::vector<uint32_t>& pixels, int bits = 8,
                           bool topDown = false) {
    std::vector<uint32_t> palette;
    std::map<uint32_t, uint8_t> index;
    const bool paletted = bits <= 8;
    if (paletted) {
        for (uint32_t colour : pixels) {
            if (index.emplace(colour, static_cast<uint8_t>(palette.size())).second) {
                palette.push_back(colour);
            }
        }
    }
    int rowBytes = (width * bits + 31) / 32 * 4;
    uint32_t paletteBytes = static_cast<uint32_t>(palette.size()) * 4;
    uint32_t dataOffset = 14 + 40 + paletteBytes;
    uint32_t fileSize = dataOffset + static_cast<uint32_t>(rowBytes * height);
    std::string out;
    auto put16 = [&](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out += "BM";
    put32(fileSize);
    put32(0);
    put32(dataOffset);
    put32(40);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(topDown ? -height : height));
    put16(1);
    put16(static_cast<uint32_t>(bits));
    put32(0);  // no compression
    put32(static_cast<uint32_t>(rowBytes * height));
    put32(2835);
    put32(2835);
    put32(static_cast<uint32_t>(palette.size()));
    put32(0);
    for (uint32_t colour : palette) {
        out.push_back(static_cast<char>(colour & 0xFF));
        out.push_back(static_cast<char>((colour >> 8) & 0xFF));
        out.push_back(static_cast<char>((colour >> 16) & 0xFF));
        out.push_back(0);
    }
    for (int stored = 0; stored < height; ++stored) {
        int y = topDown ? stored : height - 1 - stored;
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < width; ++x) {
            uint32_t colour = pixels[static_cast<size_t>(y) * width + x];
            if (paletted) {
                // Indexes fill each byte from its high bits.
                int bit = x * bits;
                row[static_cast<size_t>(bit / 8)] |= static_cast<char>(index[colour] << (8 - bits - bit % 8));
            } else {
                for (int byte = 0; byte < bits / 8; ++byte) {
                    // Blue, green, red, and for 32 bits a fourth byte left 0.
                    row[static_cast<size_t>(x * bits / 8 + byte)] =
                        static_cast<char>(byte < 3 ? (colour >> (8 * byte)) & 0xFF : 0);
                }
            }
        }
        out += row;
    }
    return out;
}

// A picture whose neighbouring pixels all differ, in at most 256 colours (so it fits a palette):
// red from x, green from y, blue fixed.
inline std::vector<uint32_t> Gradient(int width, int height, uint32_t blue = 0x40) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back((static_cast<uint32_t>(x % 32 * 8) << 16) | (static_cast<uint32_t>(y % 8 * 32) << 8) |
                             blue);
        }
    }
    return pixels;
}
