// Pictures in and out of files, the same on every host: BMP files and the images of icon files
// decoded, screen images encoded as PNG. The decoding and encoding are stb's;
// what is checked here is what stb takes on trust (a file cut short, a palette index past the
// palette), so that a damaged file is refused instead of half read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// width x height pixels, 0xAARRGGBB, top row first.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool Empty() const { return pixels.empty(); }
};

// One image of an icon file, as its directory describes it.
struct IconEntry {
    int width = 0;  // 1 to 256
    int height = 0;
    std::span<const uint8_t> image;  // a DIB whose height counts the transparency mask too, or a PNG
};

// A BMP file (file header and device-independent bitmap): 1, 4 or 8 bits with a palette, 16, 24
// or 32 bits, uncompressed or with bit fields, rows bottom-up or top-down. Empty for anything else,
// a file cut short, or a pixel whose palette index is past the palette.
ArgbImage DecodeBmp(std::span<const uint8_t> file);

// A PNG file of any colour type; empty when it cannot be decoded.
ArgbImage DecodePng(std::span<const uint8_t> file);

// The directory of an icon file; empty when it is none. Entries whose image lies outside the file
// are left out.
std::vector<IconEntry> ReadIconDirectory(std::span<const uint8_t> file);

// An icon image: a DIB with its transparency mask applied (a 32-bit image with an alpha channel
// keeps its own alpha), or a PNG. Empty when it cannot be decoded.
ArgbImage DecodeIconImage(std::span<const uint8_t> image);

// An 8-bit PNG of width x height pixels, top row first: RGB from 0x00RRGGBB, or with alpha RGBA
// from 0xAARRGGBB. Empty when it cannot be made.
std::vector<uint8_t> EncodePng(const uint32_t* pixels, int width, int height, bool alpha = false);
