// Pictures in and out of files: BMP shapes decoded to their colours, damaged BMP files refused
// whole, icon images with their masks or their own alpha, and PNG written, read back and refused
// when damaged.
#include "platform/image_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/bmp_bytes.h"

namespace {

// Views the string's bytes without copying them, so the string must outlive the span. A temporary
// passed straight in, as in DecodeBmp(Bytes(MakeBmp(...))), lives until the end of the full
// expression, which is long enough for the call.
std::span<const uint8_t> Bytes(const std::string& file) {
    return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}

// Low byte first, as BMP and icon files store their numbers. It overwrites in place and grows
// nothing, so the string must already reach past at + 1.
void Put16(std::string& file, size_t at, uint32_t value) {
    file[at] = static_cast<char>(value & 0xFF);
    file[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, then the high half: 0x12345678 is stored as 78 56 34 12.
void Put32(std::string& file, size_t at, uint32_t value) {
    Put16(file, at, value & 0xFFFF);
    Put16(file, at + 2, value >> 16);
}

// Works on its own copy, so the caller's pixels stay as they were: 0x00102030 comes back as
// 0xFF102030.
std::vector<uint32_t> Opaque(std::vector<uint32_t> pixels) {
    for (uint32_t& pixel : pixels) {
        pixel |= 0xFF000000;
    }
    return pixels;
}

// A picture in exactly `colours` colours (at most 16), spread so that neighbours differ.
std::vector<uint32_t> FewColours(int width, int height, int colours) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The index wraps at colours, which must not be 0. With 4 colours the pixel at x 2, y
            // 1 gets (2 + 3) % 4 = 1.
            const auto i = static_cast<uint32_t>((x + 3 * y) % colours);
            // For up to 16 colours the sum stays below 0x1000000 (index 15 gives 0xB679B7), so the
            // top byte is 0 and a test can OR its own alpha into it.
            pixels.push_back(0x102030 + i * 0x0B1709);
        }
    }
    return pixels;
}

// One file shape to build and decode. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct ShapeCase {
    const char* name;
    int width;
    int height;
    int bits;
    bool topDown;
    int colours;  // paletted files: how many the palette holds
};

class BmpShapeTest : public testing::TestWithParam<ShapeCase> {};

// The file is built from known pixels and must give them back top row first, whichever way up it
// stores its rows.
TEST_P(BmpShapeTest, DecodesEveryPixelOpaque) {
    const ShapeCase& c = GetParam();
    // Up to 8 bits the pixels must fit a palette; deeper files take a gradient. The 0 colours of
    // the deeper cases therefore never reach the modulo in FewColours.
    const std::vector<uint32_t> pixels =
        c.bits <= 8 ? FewColours(c.width, c.height, c.colours) : Gradient(c.width, c.height);
    const ArgbImage image = DecodeBmp(Bytes(MakeBmp(c.width, c.height, pixels, c.bits, c.topDown)));
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels, Opaque(pixels));
}

// The widths are chosen for the padding of rows to 4 bytes: 9 pixels at 1 bit fill 2 bytes and are
// stored in 4, 177 at 8 bits are stored in 180, and 5 at 24 bits fill 15 and are stored in 16. At
// 32 bits no padding is needed.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BmpShapeTest,
    testing::Values(ShapeCase{"OneBitOddWidth", 9, 3, 1, false, 2},
                    // A palette shorter than the 16 indexes a pixel can hold is checked nibble by nibble.
                    ShapeCase{"FourBitsShortPalette", 5, 4, 4, false, 5},
                    ShapeCase{"FourBitsOnePixel", 1, 1, 4, false, 1}, ShapeCase{"EightBitsOddWidth", 7, 7, 8, false, 9},
                    ShapeCase{"EightBitsTopDown", 3, 2, 8, true, 4},
                    ShapeCase{"EightBitsBoardWidth", 177, 5, 8, false, 16},
                    ShapeCase{"TwentyFourBitsPaddedRows", 5, 3, 24, false, 0},
                    ShapeCase{"TwentyFourBitsTopDown", 2, 2, 24, true, 0},
                    ShapeCase{"ThirtyTwoBitsNoAlpha", 3, 2, 32, false, 0}),
    [](const testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

// Each damage is refused whole: nothing half read, no colour made up for a missing byte.
TEST(BmpDamageTest, DamagedFilesAreRefused) {
    // 5 x 3 at 8 bits with a 4-colour palette: rows of 8 bytes from offset 70.
    const std::string good = MakeBmp(5, 3, FewColours(5, 3, 4));
    // If the undamaged file were refused too, the cases below would pass without showing anything.
    ASSERT_FALSE(DecodeBmp(Bytes(good)).Empty());
    // File header, info header, then four palette entries of 4 bytes each.
    const size_t rows = 14 + 40 + 4 * 4;
    // Fields are damaged at their offsets in the file: row start at 10, header size at 14, width
    // at 18, height at 22, planes at 26, bits at 28, compression at 30. The byte popped from the
    // last row is only padding, as 5 pixels fill 5 of 8 bytes, yet the file must still be refused.
    // Index 4 is the first one past a palette of 4. The vast sizes would overflow a 32-bit row or
    // file size: 2^30 pixels of 8 bits are 2^33 bits.
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"empty", [](std::string& f) { f.clear(); }},
        {"cut inside the header", [](std::string& f) { f.resize(30); }},
        {"cut inside the palette", [](std::string& f) { f.resize(14 + 40 + 6); }},
        {"last row a byte short", [](std::string& f) { f.pop_back(); }},
        {"an index past the palette", [&](std::string& f) { f[rows + 2] = 4; }},
        {"no palette before the rows", [](std::string& f) { Put32(f, 10, 14 + 40); }},
        {"rows said to start past the end", [](std::string& f) { Put32(f, 10, static_cast<uint32_t>(f.size())); }},
        {"not BM", [](std::string& f) { f[1] = 'A'; }},
        {"unknown header size", [](std::string& f) { Put32(f, 14, 64); }},
        {"old 12-byte header", [](std::string& f) { Put32(f, 14, 12); }},
        {"two planes", [](std::string& f) { Put16(f, 26, 2); }},
        {"two bits a pixel", [](std::string& f) { Put16(f, 28, 2); }},
        {"run-length compressed", [](std::string& f) { Put32(f, 30, 1); }},
        {"bit fields at 8 bits", [](std::string& f) { Put32(f, 30, 3); }},
        {"zero width", [](std::string& f) { Put32(f, 18, 0); }},
        {"negative width", [](std::string& f) { Put32(f, 18, static_cast<uint32_t>(-5)); }},
        {"zero height", [](std::string& f) { Put32(f, 22, 0); }},
        {"a vast width the file cannot hold", [](std::string& f) { Put32(f, 18, 1u << 30); }},
        {"a vast height the file cannot hold", [](std::string& f) { Put32(f, 22, 0x7FFFFFFF); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that damages do not add up and each refusal has a single
        // cause.
        std::string file = good;
        c.damage(file);
        EXPECT_TRUE(DecodeBmp(Bytes(file)).Empty()) << c.what;
    }
}

TEST(BmpDamageTest, AnIndexWithinAShortPaletteIsKept) {
    // The check refuses only what lies past the palette: index 3 of 4 is the last colour.
    const std::vector<uint32_t> pixels = FewColours(5, 3, 4);
    // At 4 bits a pixel could hold indexes up to 15, so the short palette matters here. The fourth
    // pixel of the top row has index 3.
    const ArgbImage image = DecodeBmp(Bytes(MakeBmp(5, 3, pixels, 4)));
    EXPECT_EQ(image.pixels, Opaque(pixels));
}

// An icon image as icon files hold it: the DIB without its file header, its height doubled, then
// the mask's one-bit rows bottom-up (a set bit is a transparent pixel). alpha: the fourth byte of
// each 32-bit pixel.
std::string IconImage(int width, int height, const std::vector<uint32_t>& pixels, const std::vector<bool>& clear,
                      int bits = 8, const std::vector<uint8_t>& alpha = {}) {
    std::string file = MakeBmp(width, height, pixels, bits);
    // Dropping the 14 bytes of file header moves the fields down by as much: the height, at 22 in
    // the file, is at 8 here.
    std::string dib = file.substr(14);
    Put32(dib, 8, static_cast<uint32_t>(2 * height));
    if (!alpha.empty()) {
        // Counted back from the end of the file, so the header's length does not matter. This
        // holds only for 32 bits, where a row is exactly width * 4 bytes; alpha must not be passed
        // with other depths.
        const size_t rows = file.size() - 14 - static_cast<size_t>(width) * height * 4;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The rows are stored bottom-up and the alpha is the last of a pixel's four bytes.
                // In a 3 x 2 image the top left pixel is in stored row 1, so its alpha is at rows
                // + (1 * 3 + 0) * 4 + 3 = rows + 15.
                dib[rows + (static_cast<size_t>(height - 1 - y) * width + x) * 4 + 3] =
                    static_cast<char>(alpha[static_cast<size_t>(y) * width + x]);
            }
        }
    }
    // One bit a pixel, rounded up to whole groups of 4 bytes: 5 pixels take 4 bytes, 33 take 8.
    const int maskStride = (width + 31) / 32 * 4;
    for (int stored = 0; stored < height; ++stored) {
        const int y = height - 1 - stored;
        std::string row(static_cast<size_t>(maskStride), '\0');
        for (int x = 0; x < width; ++x) {
            if (clear[static_cast<size_t>(y) * width + x]) {
                // The leftmost pixel is the highest bit of its byte: x 4 sets 0x08 in byte 0.
                row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
        dib += row;
    }
    return dib;
}

// An image for IconFile to list. The width and height are what the directory will claim; they need
// not match the picture in bytes, which the directory test makes use of.
struct IconImageCase {
    int width;
    int height;
    std::string bytes;
};

// Lays out a 6-byte header, one 16-byte entry for each image, then the images themselves in the
// same order.
std::string IconFile(const std::vector<IconImageCase>& images) {
    std::string file(6, '\0');
    // Type 1 marks an icon file; a cursor file has 2 here.
    Put16(file, 2, 1);
    Put16(file, 4, static_cast<uint32_t>(images.size()));
    // The first image starts right after the directory: with 3 images at 6 + 48 = 54. Each later
    // one starts where the one before it ends.
    size_t offset = 6 + 16 * images.size();
    for (const IconImageCase& image : images) {
        std::string entry(16, '\0');
        // The size has only one byte, so 256 is written as 0.
        entry[0] = static_cast<char>(image.width % 256);
        entry[1] = static_cast<char>(image.height % 256);
        Put32(entry, 8, static_cast<uint32_t>(image.bytes.size()));
        Put32(entry, 12, static_cast<uint32_t>(offset));
        file += entry;
        offset += image.bytes.size();
    }
    for (const IconImageCase& image : images) {
        file += image.bytes;
    }
    return file;
}

TEST(IconTest, AnEightBitImageTakesItsTransparencyFromTheMask) {
    // 5 wide: each mask row is padded to 4 bytes, as each colour row is to 8.
    const std::vector<uint32_t> pixels = FewColours(5, 3, 3);
    std::vector<bool> clear(15, false);
    // Two marks in the top row and one in the bottom row: a mask read upside down, or with its
    // bits in the wrong order, would not match.
    clear[0] = clear[4] = clear[14] = true;
    const ArgbImage image = DecodeIconImage(Bytes(IconImage(5, 3, pixels, clear)));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // A masked pixel keeps its colour and only loses its alpha.
        EXPECT_EQ(image.pixels[i], (clear[i] ? 0u : 0xFF000000u) | pixels[i]) << i;
    }
}

TEST(IconTest, AThirtyTwoBitImageKeepsItsOwnAlphaElseTakesTheMask) {
    const std::vector<uint32_t> pixels = Gradient(3, 2);
    // Opaque, half, clear and nearly clear values, so that alpha reduced to on or off would be
    // noticed.
    const std::vector<uint8_t> alpha = {0xFF, 0x80, 0x00, 0x01, 0xFF, 0x40};
    std::vector<bool> clear(6, false);
    clear[0] = true;  // the mask is not looked at when the image has alpha of its own
    ArgbImage image = DecodeIconImage(Bytes(IconImage(3, 2, pixels, clear, 32, alpha)));
    ASSERT_EQ(image.pixels.size(), 6u);
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(image.pixels[i], (static_cast<uint32_t>(alpha[i]) << 24) | pixels[i]) << i;
    }
    // Alpha bytes all 0: an image from before alpha channels, transparent where its mask says.
    image = DecodeIconImage(Bytes(IconImage(3, 2, pixels, clear, 32)));
    ASSERT_EQ(image.pixels.size(), 6u);
    // The same mask counts this time: pixel 0 is marked clear and gets alpha 0, its neighbour
    // becomes opaque.
    EXPECT_EQ(image.pixels[0], pixels[0]);
    EXPECT_EQ(image.pixels[1], 0xFF000000 | pixels[1]);
}

TEST(IconTest, APngImageIsDecodedWithItsAlpha) {
    // The second pixel is fully transparent but has a colour, which must survive as well.
    const std::vector<uint32_t> pixels = {0xFF112233, 0x00445566, 0x80778899, 0xFFAABBCC};
    const std::vector<uint8_t> png = EncodePng(pixels.data(), 2, 2, true);
    const std::string file = IconFile({{2, 2, std::string(png.begin(), png.end())}});
    const std::vector<IconEntry> entries = ReadIconDirectory(Bytes(file));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(DecodeIconImage(entries[0].image).pixels, pixels);
}

TEST(IconTest, TheDirectoryGivesSizesAndLeavesOutImagesBeyondTheFile) {
    const std::vector<bool> clear(4, false);
    const std::string small = IconImage(2, 2, FewColours(2, 2, 2), clear);
    std::string file = IconFile({{16, 16, small}, {256, 256, small}, {32, 32, small}});
    // Offset 50 is the start field of the third entry. Its size field is left alone, so the image
    // would run past the end of the file.
    Put32(file, 6 + 2 * 16 + 12, static_cast<uint32_t>(file.size() - 4));  // the third starts 4 bytes from the end
    const std::vector<IconEntry> entries = ReadIconDirectory(Bytes(file));
    // One bad entry is left out without losing the good ones before it.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].width, 16);
    EXPECT_EQ(entries[1].width, 256) << "a size byte of 0 is 256";
    EXPECT_EQ(entries[1].height, 256);
    EXPECT_EQ(entries[0].image.size(), small.size());

    std::string cursor = file;
    Put16(cursor, 2, 2);
    EXPECT_TRUE(ReadIconDirectory(Bytes(cursor)).empty()) << "a cursor file is no icon";
    // The header still promises three entries, but 30 bytes hold only one and a half. Even the
    // complete first entry is not given.
    EXPECT_TRUE(ReadIconDirectory(Bytes(file.substr(0, 6 + 16 + 8))).empty()) << "directory cut short";
    EXPECT_TRUE(ReadIconDirectory({}).empty());
}

TEST(IconTest, DamagedImagesGiveNothing) {
    const std::vector<bool> clear(6, false);
    const std::string good = IconImage(3, 2, FewColours(3, 2, 2), clear);
    ASSERT_FALSE(DecodeIconImage(Bytes(good)).Empty());
    std::string oddHeight = good;
    // The height counts colour rows and mask rows together, so it has to be even; this image had
    // 4.
    Put32(oddHeight, 8, 3);
    // In turn: the mask's last row a byte short, an end inside the 40-byte header, the odd height,
    // and a PNG signature with no chunks after it, which must fail as a PNG.
    const std::string cases[] = {good.substr(0, good.size() - 1), good.substr(0, 20), oddHeight,
                                 std::string("\x89PNG\r\n\x1A\n", 8) + "not really"};
    for (const std::string& damaged : cases) {
        // The four sizes differ, so the size printed on failure tells which case it was.
        EXPECT_TRUE(DecodeIconImage(Bytes(damaged)).Empty()) << damaged.size();
    }
}

TEST(PngTest, WritesWhatReadsBack) {
    std::vector<uint32_t> pixels(7 * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The product is cut to 32 bits and spreads over all four bytes, the top one included:
        // pixel 1 is 0x9E3779B1 and reads back as 0xFF3779B1 when written without alpha.
        pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    }
    ArgbImage image = DecodePng(EncodePng(pixels.data(), 7, 3));
    ASSERT_EQ(image.width, 7);
    ASSERT_EQ(image.height, 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(image.pixels[i], pixels[i] | 0xFF000000) << "without alpha the top byte is dropped";
    }
    EXPECT_EQ(DecodePng(EncodePng(pixels.data(), 7, 3, true)).pixels, pixels);
    EXPECT_TRUE(EncodePng(nullptr, 7, 3).empty());
    EXPECT_TRUE(EncodePng(pixels.data(), 0, 3).empty());
}

TEST(PngTest, WhatIsNoPngGivesNothing) {
    std::vector<uint32_t> pixels(16 * 16, 0x123456);
    const std::vector<uint8_t> png = EncodePng(pixels.data(), 16, 16);
    EXPECT_TRUE(DecodePng(std::span(png).first(png.size() / 2)).Empty()) << "cut short";
    EXPECT_TRUE(DecodePng(Bytes(MakeBmp(2, 2, Gradient(2, 2)))).Empty()) << "a BMP is not read as a PNG";
    EXPECT_TRUE(DecodePng({}).Empty());
}

// A PNG of the given pixels cut into its three chunks (stbi_write_png writes one data chunk), to
// build altered files from. Checksums are kept as written: the reader does not check them.
struct PngParts {
    std::vector<uint8_t> head;  // signature and header chunk
    std::vector<uint8_t> data;  // the data chunk
    std::vector<uint8_t> end;   // the end chunk
};

// Cuts by fixed offsets, so it relies on the writer putting nothing between the header chunk and
// the data chunk. The pixels are written without alpha and read back opaque.
PngParts SplitPng(const std::vector<uint32_t>& pixels, int width, int height) {
    const std::vector<uint8_t> png = EncodePng(pixels.data(), width, height);
    // The signature takes 8 bytes, the header chunk 25: length 4, type 4, content 13, checksum 4.
    constexpr size_t FIRST_DATA = 8 + 25;
    // A chunk's type follows its 4-byte length. EXPECT is used because ASSERT cannot return from a
    // function that gives a value.
    EXPECT_EQ(std::memcmp(png.data() + FIRST_DATA + 4, "IDAT", 4), 0);
    const auto at = [&png](size_t offset) { return png.begin() + static_cast<ptrdiff_t>(offset); };
    // The end chunk has no content, so it is the last 12 bytes: length, type and checksum.
    return {{png.begin(), at(FIRST_DATA)}, {at(FIRST_DATA), at(png.size() - 12)}, {at(png.size() - 12), png.end()}};
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> pieces) {
    std::vector<uint8_t> joined;
    for (const std::vector<uint8_t>& piece : pieces) {
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    return joined;
}

TEST(PngTest, EmptyDataChunksAreSkipped) {
    std::vector<uint32_t> pixels(5 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Opaque from the start, because SplitPng drops the alpha and the comparison below is
        // exact.
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 40503u);
    }
    const PngParts png = SplitPng(pixels, 5, 4);
    // Length 0, the type, then the four checksum bytes with no content between them.
    const std::vector<uint8_t> emptyData = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    EXPECT_EQ(DecodePng(Joined({png.head, emptyData, png.data, emptyData, png.end})).pixels, pixels)
        << "empty data chunks before and after the data";
    EXPECT_TRUE(DecodePng(Joined({png.head, emptyData, png.end})).Empty()) << "no pixel data at all";
}

TEST(PngTest, ChunksThatDoNotFitAreRefused) {
    const std::vector<uint32_t> pixels(3 * 2, 0xFF336699);
    const PngParts png = SplitPng(pixels, 3, 2);
    // Shows that cutting and joining alone does no harm, so the refusals below come from the
    // damage.
    ASSERT_FALSE(DecodePng(Joined({png.head, png.data, png.end})).Empty());

    std::vector<uint8_t> overlong = png.data;
    // Lengths are stored high byte first, so this byte counts in steps of 16 MB.
    overlong[0] = 0x1C;  // the data chunk claims about 470 MB
    std::vector<uint8_t> huge = png.head;
    // The width is at 16 to 19 and the height at 20 to 23, high byte first. Setting the third byte
    // of each adds 0x4E00 = 19,968 to the 3 and the 2 already there.
    huge[18] = huge[22] = 0x4E;  // the header claims 19,971 x 19,970 pixels
    // Only two of the four checksum bytes, and the file ends there.
    const std::vector<uint8_t> emptyDataCut = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF};
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"a data chunk longer than the file", Joined({png.head, overlong, png.end})},
        {"a header chunk whose picture is too large", Joined({huge, png.data, png.end})},
        {"an empty data chunk cut in its checksum", Joined({png.head, emptyDataCut})},
        {"no end chunk", Joined({png.head, png.data})},
        {"the end chunk cut short", Joined({png.head, png.data, {png.end.begin(), png.end.end() - 2}})},
    };
    for (const auto& damaged : cases) {
        EXPECT_TRUE(DecodePng(damaged.file).Empty()) << damaged.what;
    }
}

}  // namespace
