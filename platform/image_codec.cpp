#include "platform/image_codec.h"

#include <algorithm>
#include <climits>
#include <cstring>

// stb's decoders and PNG writer are compiled here and nowhere else: only the formats the program
// reads, from memory, with no failure strings kept in a static.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

namespace {

constexpr size_t FILE_HEADER = 14;
constexpr size_t INFO_HEADER = 40;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr size_t ICON_HEADER = 6;
constexpr size_t ICON_ENTRY = 16;
// Around each PNG chunk's data: its length and type before, its checksum after.
constexpr size_t PNG_CHUNK_FRAME = 12;
// Larger than any picture or icon the program has by far; stb's own limit is much higher.
constexpr int64_t MOST_PIXELS = int64_t{1} << 26;

uint32_t Read16(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8);
}

uint32_t Read32(const uint8_t* bytes) {
    return Read16(bytes) | (Read16(bytes + 2) << 16);
}

// PNG keeps its numbers big-endian.
uint32_t ReadBig32(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

void Write32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The shape of a DIB as its info header gives it.
struct DibShape {
    int64_t width = 0;
    int64_t height = 0;  // negative: rows stored top-down
    uint32_t headerSize = 0;
    uint32_t bits = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
};

// The info header at the start of dib, when it is one of the forms stb reads: the 40-byte
// header or one of its longer versions. The 12-byte form of old OS/2 files is not taken.
bool ReadDibShape(std::span<const uint8_t> dib, DibShape& shape) {
    if (dib.size() < INFO_HEADER) {
        return false;
    }
    shape.headerSize = Read32(dib.data());
    if (shape.headerSize != 40 && shape.headerSize != 56 && shape.headerSize != 108 && shape.headerSize != 124) {
        return false;
    }
    shape.width = static_cast<int32_t>(Read32(dib.data() + 4));
    shape.height = static_cast<int32_t>(Read32(dib.data() + 8));
    shape.bits = Read16(dib.data() + 14);
    shape.compression = Read32(dib.data() + 16);
    shape.coloursUsed = Read32(dib.data() + 32);
    const bool bitsKnown = shape.bits == 1 || shape.bits == 4 || shape.bits == 8 || shape.bits == 16 ||
                           shape.bits == 24 || shape.bits == 32;
    const bool compressionKnown =
        shape.compression == BI_RGB || (shape.compression == BI_BITFIELDS && (shape.bits == 16 || shape.bits == 32));
    return Read16(dib.data() + 12) == 1 && bitsKnown && compressionKnown && dib.size() >= shape.headerSize &&
           shape.width >= 1 && shape.height != 0;
}

// Bytes of one stored row: rows are padded to whole 32-bit words.
int64_t RowBytes(int64_t width, uint32_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// Whether every pixel of paletted rows names one of paletteSize entries; stb reads an index past
// the palette from memory it never filled.
bool IndexesInPalette(const uint8_t* rows, int64_t width, int64_t height, uint32_t bits, int64_t paletteSize) {
    if (paletteSize >= (int64_t{1} << bits)) {
        return true;
    }
    const int64_t stride = RowBytes(width, bits);
    const uint32_t mask = (1u << bits) - 1;
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + y * stride;
        for (int64_t x = 0; x < width; ++x) {
            const int64_t bit = x * bits;
            const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
            if (index >= paletteSize) {
                return false;
            }
        }
    }
    return true;
}

// stb's RGBA bytes as the platform's pixels.
ArgbImage FromRgba(const uint8_t* rgba, int width, int height) {
    ArgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t* p = rgba + 4 * i;
        image.pixels[i] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                          (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
    return image;
}

ArgbImage DecodeWithStb(std::span<const uint8_t> file) {
    if (file.size() > INT_MAX) {
        return {};
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        return {};
    }
    ArgbImage image = FromRgba(rgba, width, height);
    stbi_image_free(rgba);
    return image;
}

}  // namespace

ArgbImage DecodeBmp(std::span<const uint8_t> file) {
    DibShape shape;
    if (file.size() < FILE_HEADER || file[0] != 'B' || file[1] != 'M' ||
        !ReadDibShape(file.subspan(FILE_HEADER), shape)) {
        return {};
    }
    const int64_t height = shape.height < 0 ? -shape.height : shape.height;
    const int64_t offset = Read32(file.data() + 10);
    const int64_t stride = RowBytes(shape.width, shape.bits);
    if (shape.width * height > MOST_PIXELS || offset + stride * height > static_cast<int64_t>(file.size())) {
        return {};
    }
    if (shape.bits <= 8) {
        // stb takes the palette to fill the gap between the headers and the rows.
        const int64_t palette = (offset - static_cast<int64_t>(FILE_HEADER + shape.headerSize)) / 4;
        if (palette < 1 || palette > 256 ||
            !IndexesInPalette(file.data() + offset, shape.width, height, shape.bits, palette)) {
            return {};
        }
    }
    return DecodeWithStb(file);
}

ArgbImage DecodePng(std::span<const uint8_t> file) {
    static constexpr uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < sizeof SIGNATURE || std::memcmp(file.data(), SIGNATURE, sizeof SIGNATURE) != 0) {
        return {};
    }
    // The chunks up to the end chunk are checked before stb reads them. Each must lie wholly
    // inside the file: stb grows its data buffer to a chunk's stated length before it reads the
    // chunk, so one false length would ask for gigabytes. The header's size is held to the limit
    // the other formats have, as stb allocates the whole picture up front. An empty data chunk is
    // allowed and carries nothing, but stb copies it through a buffer it has not made yet (a null
    // pointer), so such chunks are left out.
    std::vector<uint8_t> kept;
    size_t copied = 0;  // bytes of the file before this offset are in kept, once it is used
    bool ended = false;
    for (size_t at = sizeof SIGNATURE; !ended;) {
        if (file.size() - at < PNG_CHUNK_FRAME) {
            return {};
        }
        const uint32_t length = ReadBig32(file.data() + at);
        if (length > file.size() - at - PNG_CHUNK_FRAME) {
            return {};
        }
        const uint8_t* type = file.data() + at + 4;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 8 &&
            uint64_t{ReadBig32(type + 4)} * ReadBig32(type + 8) > static_cast<uint64_t>(MOST_PIXELS)) {
            return {};
        }
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) {
            kept.insert(kept.end(), file.begin() + static_cast<ptrdiff_t>(copied),
                        file.begin() + static_cast<ptrdiff_t>(at));
            copied = at + PNG_CHUNK_FRAME;
        }
        ended = std::memcmp(type, "IEND", 4) == 0;
        at += PNG_CHUNK_FRAME + length;
    }
    if (copied == 0) {
        return DecodeWithStb(file);
    }
    kept.insert(kept.end(), file.begin() + static_cast<ptrdiff_t>(copied), file.end());
    return DecodeWithStb(kept);
}

std::vector<IconEntry> ReadIconDirectory(std::span<const uint8_t> file) {
    std::vector<IconEntry> entries;
    if (file.size() < ICON_HEADER || Read16(file.data()) != 0 || Read16(file.data() + 2) != 1) {
        return entries;
    }
    const size_t count = Read16(file.data() + 4);
    if (file.size() < ICON_HEADER + count * ICON_ENTRY) {
        return entries;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = file.data() + ICON_HEADER + i * ICON_ENTRY;
        const uint32_t size = Read32(entry + 8);
        const uint32_t offset = Read32(entry + 12);
        if (offset > file.size() || size > file.size() - offset) {
            continue;
        }
        // A size byte of 0 means 256.
        entries.push_back({entry[0] == 0 ? 256 : entry[0], entry[1] == 0 ? 256 : entry[1], file.subspan(offset, size)});
    }
    return entries;
}

ArgbImage DecodeIconImage(std::span<const uint8_t> image) {
    // An icon image that is no DIB starts as a PNG file does.
    if (image.size() >= 4 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G') {
        return DecodePng(image);
    }
    DibShape shape;
    if (!ReadDibShape(image, shape) || shape.height < 2 || shape.height % 2 != 0) {
        return {};
    }
    // The colour rows, then the mask's one-bit rows, both bottom-up, under one header that
    // counts both in its height.
    const int64_t height = shape.height / 2;
    if (shape.width * height > MOST_PIXELS) {
        return {};
    }
    int64_t palette = 0;
    if (shape.bits <= 8) {
        palette = shape.coloursUsed != 0 ? shape.coloursUsed : int64_t{1} << shape.bits;
        if (palette > (int64_t{1} << shape.bits)) {
            return {};
        }
    }
    const int64_t masks = shape.headerSize == INFO_HEADER && shape.compression == BI_BITFIELDS ? 12 : 0;
    const int64_t colours = shape.headerSize + masks + palette * 4;
    const int64_t colourBytes = RowBytes(shape.width, shape.bits) * height;
    const int64_t maskStride = RowBytes(shape.width, 1);
    const bool hasMask = colours + colourBytes + maskStride * height <= static_cast<int64_t>(image.size());
    if (colours + colourBytes > static_cast<int64_t>(image.size()) || (!hasMask && shape.bits != 32)) {
        return {};
    }
    // Put a file header before the colour part so that it reads as a BMP file of its own.
    std::vector<uint8_t> file(FILE_HEADER + colours + colourBytes);
    file[0] = 'B';
    file[1] = 'M';
    Write32(file.data() + 2, static_cast<uint32_t>(file.size()));
    Write32(file.data() + 10, static_cast<uint32_t>(FILE_HEADER + colours));
    std::memcpy(file.data() + FILE_HEADER, image.data(), static_cast<size_t>(colours + colourBytes));
    Write32(file.data() + FILE_HEADER + 8, static_cast<uint32_t>(height));
    ArgbImage decoded = DecodeBmp(file);
    if (decoded.Empty() || !hasMask) {
        return decoded;
    }
    bool ownAlpha = false;
    if (shape.bits == 32) {
        for (uint32_t pixel : decoded.pixels) {
            ownAlpha = ownAlpha || (pixel >> 24) != 0xFF;
        }
    }
    if (ownAlpha) {
        return decoded;
    }
    // A set mask bit is a transparent pixel; it keeps its colour, which nothing draws.
    const uint8_t* mask = image.data() + colours + colourBytes;
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* row = mask + (height - 1 - y) * maskStride;
        for (int64_t x = 0; x < shape.width; ++x) {
            if ((row[x / 8] & (0x80 >> (x % 8))) != 0) {
                decoded.pixels[static_cast<size_t>(y * shape.width + x)] &= 0x00FFFFFF;
            }
        }
    }
    return decoded;
}

std::vector<uint8_t> EncodePng(const uint32_t* pixels, int width, int height, bool alpha) {
    std::vector<uint8_t> png;
    if (pixels == nullptr || width < 1 || height < 1 || static_cast<int64_t>(width) * height > MOST_PIXELS) {
        return png;
    }
    // Bytes red first, so the file is the same whatever the machine's byte order.
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        uint8_t* p = bytes.data() + i * channels;
        p[0] = static_cast<uint8_t>(pixels[i] >> 16);
        p[1] = static_cast<uint8_t>(pixels[i] >> 8);
        p[2] = static_cast<uint8_t>(pixels[i]);
        if (alpha) {
            p[3] = static_cast<uint8_t>(pixels[i] >> 24);
        }
    }
    int length = 0;
    unsigned char* file = stbi_write_png_to_mem(bytes.data(), width * channels, width, height, channels, &length);
    if (file != nullptr) {
        png.assign(file, file + length);
        STBIW_FREE(file);
    }
    return png;
}
