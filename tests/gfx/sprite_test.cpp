// Bitmaps converted into sprites: sizes, row order and padding, colour packing for both display
// formats, and the key colour.
#include "gfx/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/bmp_bytes.h"
#include "gfx/surface.h"
#include "platform/gdi.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "platform/resource_store.h"
#include "support/platform_fixture.h"

namespace {

const GXDisplayProperties DISPLAY_565 = {176, 220, 2, 352, 16, kfDirect565};
const GXDisplayProperties DISPLAY_555 = {176, 220, 2, 352, 16, kfDirect555};

// Neighbouring pixels, rows and columns all differ after packing, so a flipped, shifted or
// mis-strided picture cannot match.
COLORREF Pattern(int x, int y) {
    const uint32_t red = static_cast<uint32_t>(x % 32) << 3;
    const uint32_t green = static_cast<uint32_t>(y % 32) << 3;
    const uint32_t blue = static_cast<uint32_t>((x / 32 + 7 * (y / 32)) % 32) << 3;
    return red | (green << 8) | (blue << 16);
}

Sprite* LoadFromBytes(const Surface& surface, const std::vector<uint8_t>& bytes) {
    HBITMAP bitmap = Platform::Current().Resources().BitmapFromFileData(bytes.data(), bytes.size());
    EXPECT_NE(bitmap, nullptr);
    Sprite* sprite = LoadSprite(surface, bitmap);
    DeleteObject(bitmap);
    return sprite;
}

TEST(ColourPacking, NamedColoursInBothFormats) {
    struct Case {
        DWORD format;
        COLORREF colour;
        uint16_t native;
    };
    const Case cases[] = {
        {kfDirect565, KEY_COLOUR, 0xF9D8}, {kfDirect565, 0x004040FF, 0xFA08}, {kfDirect565, 0x00FFFFFF, 0xFFDF},
        {kfDirect565, 0x00000000, 0x0000}, {kfDirect565, 0xFF000000, 0x0000}, {kfDirect555, KEY_COLOUR, 0x7CF8},
        {kfDirect555, 0x00FFFFFF, 0x7FFF}, {kfDirect555, 0x004040FF, 0x7D08}, {kfPalette, 0x00FFFFFF, 0x0000},
        {0, KEY_COLOUR, 0x0000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackColour(c.format, c.colour), c.native) << std::hex << c.format << " " << c.colour;
        GXDisplayProperties props = DISPLAY_565;
        props.ffFormat = c.format;
        EXPECT_EQ(ToNativeColour(Surface(props), c.colour), c.native);
    }
    GXDisplayProperties eightBit = DISPLAY_565;
    eightBit.cBPP = 8;
    EXPECT_EQ(ToNativeColour(Surface(eightBit), 0x00FFFFFF), 0);
}

// Channels are truncated and 565's green keeps five bits, so no packed pixel is ever the value
// that means "no key".
TEST(ColourPacking, TruncatesEveryChannelAndNeverGivesNoKey) {
    for (uint32_t v = 0; v < 256; ++v) {
        for (DWORD format : {kfDirect565, kfDirect555}) {
            const uint16_t red = PackColour(format, 0x00FFFF00 | v);
            const uint16_t green = PackColour(format, 0x00FF00FF | (v << 8));
            const uint16_t blue = PackColour(format, 0x0000FFFF | (v << 16));
            for (uint16_t p : {red, green, blue}) {
                EXPECT_NE(p, NO_KEY);
            }
            if (format == kfDirect565) {
                EXPECT_EQ(red >> 11, v >> 3);
                EXPECT_EQ((green >> 6) & 0x1F, v >> 3);
                EXPECT_EQ(green & 0x20, 0);
                EXPECT_EQ(blue & 0x1F, v >> 3);
            } else {
                EXPECT_EQ((red >> 10) & 0x1F, v >> 3);
                EXPECT_EQ((green >> 5) & 0x1F, v >> 3);
                EXPECT_EQ(blue & 0x1F, v >> 3);
                EXPECT_EQ(red & 0x8000, 0);
            }
        }
    }
}

TEST(ConvertBitmapRows, ReadsBottomUpPaddedRowsTopRowFirst) {
    Surface surface(DISPLAY_565);
    for (int32_t width : {1, 2, 3, 4, 5, 7, 8}) {
        const int32_t height = 3;
        const int32_t stride = (width + 3) / 4 * 4 * 3;
        // Padding pixels are white: reading one would show up as a wrong pixel.
        std::vector<BYTE> rows(static_cast<size_t>(stride * height), 0xFF);
        for (int y = 0; y < height; ++y) {
            BYTE* row = rows.data() + (height - 1 - y) * stride;
            for (int x = 0; x < width; ++x) {
                const COLORREF c = Pattern(x, y);
                row[3 * x] = static_cast<BYTE>(c >> 16);
                row[3 * x + 1] = static_cast<BYTE>(c >> 8);
                row[3 * x + 2] = static_cast<BYTE>(c);
            }
        }
        uint16_t* pixels = ConvertBitmapRows(surface, width, height, rows.data());
        ASSERT_NE(pixels, nullptr);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(pixels[y * width + x], PackColour(kfDirect565, Pattern(x, y)))
                    << width << ": " << x << "," << y;
            }
        }
        delete[] pixels;
    }
    const BYTE pixel[3] = {1, 2, 3};
    EXPECT_EQ(ConvertBitmapRows(surface, 1, 1, nullptr), nullptr);
    EXPECT_EQ(ConvertBitmapRows(surface, 0, 1, pixel), nullptr);
    EXPECT_EQ(ConvertBitmapRows(surface, 1, 0, pixel), nullptr);
    EXPECT_EQ(ConvertBitmapRows(surface, -1, 1, pixel), nullptr);
}

TEST(LoadSprite, KeepsThePicturesSizeAndOrderInBothFormats) {
    PlatformFixture platform;
    struct Size {
        int32_t width, height;
    };
    // 7 x 7 has rows of 8 pixels; 177 x 222 (the board picture's size) rows of 180.
    for (Size size : {Size{7, 7}, Size{177, 222}, Size{1, 1}, Size{6, 2}}) {
        const std::vector<uint8_t> bytes = testBmp::Make24(size.width, size.height, Pattern);
        for (const GXDisplayProperties& props : {DISPLAY_565, DISPLAY_555}) {
            Surface surface(props);
            Sprite* sprite = LoadFromBytes(surface, bytes);
            ASSERT_NE(sprite, nullptr);
            ASSERT_NE(sprite->pixels, nullptr);
            EXPECT_EQ(sprite->width, size.width);
            EXPECT_EQ(sprite->height, size.height);
            int wrong = 0;
            for (int y = 0; y < size.height; ++y) {
                for (int x = 0; x < size.width; ++x) {
                    wrong += sprite->pixels[y * size.width + x] != PackColour(props.ffFormat, Pattern(x, y)) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << size.width << " x " << size.height;
            FreeSprite(sprite);
        }
    }
}

TEST(LoadSprite, MissingBitmapOrUndrawableSurface) {
    PlatformFixture platform;
    EXPECT_EQ(LoadSprite(Surface(DISPLAY_565), nullptr), nullptr);

    // On an 8-bit display the record is kept, with its size, but it has no pixels to draw.
    GXDisplayProperties eightBit = DISPLAY_565;
    eightBit.cBPP = 8;
    Sprite* sprite = LoadFromBytes(Surface(eightBit), testBmp::Make24(5, 3, Pattern));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pixels, nullptr);
    EXPECT_EQ(sprite->width, 5);
    EXPECT_EQ(sprite->height, 3);
    Surface target(DISPLAY_565);
    ASSERT_EQ(target.AllocateBuffer(), 1);
    EXPECT_EQ(BlitOpaque(target, 0, 0, 5, 3, sprite, 0, 0), 0);
    FreeSprite(sprite);
}

// A bitmap resource straight into a sprite: the same pixels as loading the bitmap by hand, the
// bitmap handle gone again, and a missing resource refused without leaving anything behind.
TEST(LoadSpriteResource, ConvertsTheBitmapAndDeletesIt) {
    PlatformFixture platform;
    Surface surface(DISPLAY_565);
    const GdiObjects& objects = Platform::Current().Resources().Objects();
    const size_t before = objects.Count();
    constexpr uintptr_t MENU_CURSOR = 124;

    HBITMAP bitmap = LoadBitmapW(Platform::ProgramInstance(), MAKEINTRESOURCE(MENU_CURSOR));
    ASSERT_NE(bitmap, nullptr);
    Sprite* byHand = LoadSprite(surface, bitmap);
    DeleteObject(bitmap);
    Sprite* sprite = LoadSpriteResource(Platform::ProgramInstance(), surface, MENU_CURSOR);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(byHand, nullptr);
    EXPECT_EQ(objects.Count(), before);
    ASSERT_EQ(sprite->width, byHand->width);
    ASSERT_EQ(sprite->height, byHand->height);
    EXPECT_TRUE(std::equal(sprite->pixels, sprite->pixels + sprite->width * sprite->height, byHand->pixels));
    FreeSprite(sprite);
    FreeSprite(byHand);

    EXPECT_EQ(LoadSpriteResource(Platform::ProgramInstance(), surface, 9999), nullptr);
    EXPECT_EQ(objects.Count(), before);
}

// Painters' near misses of the key colour (low bits off in one channel) pack to the same native
// value and are left out of keyed blits like the key itself.
TEST(LoadSprite, NearKeyColoursAreTransparent) {
    PlatformFixture platform;
    const COLORREF nearKeys[] = {KEY_COLOUR,          KEY_COLOUR ^ 0x01,     KEY_COLOUR ^ 0x07,     KEY_COLOUR ^ 0x0100,
                                 KEY_COLOUR ^ 0x0600, KEY_COLOUR ^ 0x010000, KEY_COLOUR ^ 0x070000, 0x00C13EFE};
    const int count = static_cast<int>(sizeof nearKeys / sizeof nearKeys[0]);
    // The last column is a colour just outside the key's range: it must be drawn.
    const COLORREF beyond = KEY_COLOUR ^ 0x08;
    Surface surface(DISPLAY_565);
    ASSERT_EQ(surface.AllocateBuffer(), 1);
    const uint16_t key = ToNativeColour(surface, KEY_COLOUR);
    Sprite* sprite = LoadFromBytes(
        surface, testBmp::Make24(count + 1, 1, [&](int x, int) { return x < count ? nearKeys[x] : beyond; }));
    ASSERT_NE(sprite, nullptr);
    for (int x = 0; x < count; ++x) {
        EXPECT_EQ(sprite->pixels[x], 0xF9D8) << x;
    }
    EXPECT_EQ(BlitKeyed(surface, 0, 0, count + 1, 1, sprite, key, 0, 0), 1);
    for (int x = 0; x < count; ++x) {
        EXPECT_EQ(surface.origin[x], 0) << x;
    }
    EXPECT_EQ(surface.origin[count], PackColour(kfDirect565, beyond));
    FreeSprite(sprite);
}

}  // namespace
