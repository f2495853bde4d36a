// Clipping and keying of sprite blits, and single pixels, on every frame-buffer layout. Positions
// are screen pixels whatever the layout, so each case is run on each layout and read back through
// the steps.
#include "gfx/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace {

// The clipping test does not fill its surfaces first, so this has to be the value AllocateBuffer
// leaves in every pixel.
constexpr uint16_t BACKGROUND = 0x0000;

// The third and fourth numbers are the byte distances to the next pixel to the right and to the
// next one down. The first layout stores rows from the top, the second stores columns of 220 * 2 =
// 440 bytes with the rightmost first, and the third stores rows from the bottom up.
const GXDisplayProperties LAYOUTS[] = {
    {176, 220, 2, 352, 16, kfDirect565},
    {176, 220, -440, 2, 16, kfDirect565},
    {176, 220, 2, -352, 16, kfDirect565},
};

// Steps count pixels, not bytes, and may be negative, so origin need not be the start of the
// buffer. Nothing is checked here: x and y must be on the surface.
uint16_t& At(Surface& surface, int x, int y) {
    return surface.origin[x * surface.xStep + y * surface.yStep];
}

// A sprite whose every pixel is different (and neither the background nor a key).
struct TestSprite {
    TestSprite(int32_t width, int32_t height) : pixels(static_cast<size_t>(width * height)) {
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The largest sprite in the clip cases has 200 * 240 = 48000 pixels, so the values end
            // at 0xCB7F: they neither wrap round nor reach the key 0xF9D8. A pixel fetched from
            // the wrong place therefore shows.
            pixels[i] = static_cast<uint16_t>(0x1000 + i);
        }
        // The sprite points into the vector, so changes to pixels show in later blits, but
        // resizing the vector or copying the struct would leave the pointer aimed at the wrong
        // storage.
        sprite = Sprite{pixels.data(), width, height};
    }
    std::vector<uint16_t> pixels;
    Sprite sprite;
};

// A rectangle on the surface together with the sprite pixel that belongs at its top-left corner.
struct Rect {
    int32_t x, y, width, height, sourceX, sourceY;
};

// The result tells refusal from clipping: 0 means the request itself was invalid, while 1 with a
// drawn width of 0 means a valid request that fell wholly off the surface.
struct ClipCase {
    const char* name;
    int32_t spriteWidth, spriteHeight;
    Rect asked;
    int result;
    Rect drawn;  // width 0: nothing drawn
};

// Cutting at the left or top moves the source corner by the same amount: 14 columns asked for at x
// = -5 become 9 at x = 0, starting from source column 5. The request is checked against the sprite
// before any clipping, so 15 columns of a 14-wide sprite at x = 170 are refused although only 6
// would be visible. The last case puts y + height beyond the int32_t range, so edge sums must not
// overflow.
const ClipCase CLIP_CASES[] = {
    {"inside", 14, 10, {10, 20, 14, 10, 0, 0}, 1, {10, 20, 14, 10, 0, 0}},
    {"cut at the left", 14, 10, {-5, 20, 14, 10, 0, 0}, 1, {0, 20, 9, 10, 5, 0}},
    {"wholly left", 14, 10, {-20, 20, 14, 10, 0, 0}, 1, {0, 0, 0, 0, 0, 0}},
    {"cut at the top", 14, 10, {30, -3, 14, 10, 0, 0}, 1, {30, 0, 14, 7, 0, 3}},
    {"wholly above", 14, 10, {30, -10, 14, 10, 0, 0}, 1, {0, 0, 0, 0, 0, 0}},
    {"at the right edge", 14, 10, {176, 20, 14, 10, 0, 0}, 1, {0, 0, 0, 0, 0, 0}},
    {"past the right edge", 14, 10, {177, 20, 14, 10, 0, 0}, 1, {0, 0, 0, 0, 0, 0}},
    {"at the bottom edge", 14, 10, {20, 220, 14, 10, 0, 0}, 1, {0, 0, 0, 0, 0, 0}},
    {"past the bottom edge", 14, 10, {20, 221, 14, 10, 0, 0}, 1, {0, 0, 0, 0, 0, 0}},
    {"cut at the bottom right", 20, 20, {170, 210, 20, 20, 0, 0}, 1, {170, 210, 6, 10, 0, 0}},
    {"larger than the surface", 200, 240, {-10, -10, 200, 240, 0, 0}, 1, {0, 0, 176, 220, 10, 10}},
    {"part reaching the sprite's edges", 14, 10, {50, 60, 10, 8, 4, 2}, 1, {50, 60, 10, 8, 4, 2}},
    {"part cut at the left", 14, 10, {-3, 60, 10, 8, 4, 2}, 1, {0, 60, 7, 8, 7, 2}},
    {"narrower than the sprite", 87, 5, {0, 0, 86, 5, 0, 0}, 1, {0, 0, 86, 5, 0, 0}},
    {"one column past the sprite", 14, 10, {50, 60, 10, 8, 5, 2}, 0, {0, 0, 0, 0, 0, 0}},
    {"one row past the sprite", 14, 10, {50, 60, 10, 8, 4, 3}, 0, {0, 0, 0, 0, 0, 0}},
    {"past the sprite where clipping would cut", 14, 10, {170, 0, 15, 10, 0, 0}, 0, {0, 0, 0, 0, 0, 0}},
    {"zero width", 14, 10, {10, 10, 0, 10, 0, 0}, 0, {0, 0, 0, 0, 0, 0}},
    {"zero height", 14, 10, {10, 10, 14, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0}},
    {"negative width", 14, 10, {10, 10, -4, 10, 0, 0}, 0, {0, 0, 0, 0, 0, 0}},
    {"negative source x", 14, 10, {10, 10, 4, 4, -1, 0}, 0, {0, 0, 0, 0, 0, 0}},
    {"negative source y", 14, 10, {10, 10, 4, 4, 0, -1}, 0, {0, 0, 0, 0, 0, 0}},
    {"far off both ways", 14, 10, {-2147483647, 2147483647, 14, 10, 0, 0}, 1, {0, 0, 0, 0, 0, 0}},
};

// Compares the whole surface rather than just the target rectangle, so a stray write anywhere
// fails the case.
TEST(Blit, ClipsAtTheSurfaceEdgesAndNeverReadsOutsideTheSprite) {
    for (const GXDisplayProperties& layout : LAYOUTS) {
        for (const ClipCase& c : CLIP_CASES) {
            SCOPED_TRACE(testing::Message() << c.name << ", pitches " << layout.cbxPitch << "/" << layout.cbyPitch);
            Surface surface(layout);
            ASSERT_EQ(surface.AllocateBuffer(), 1);
            TestSprite picture(c.spriteWidth, c.spriteHeight);
            const Rect& a = c.asked;
            EXPECT_EQ(BlitOpaque(surface, a.x, a.y, a.width, a.height, &picture.sprite, a.sourceX, a.sourceY),
                      c.result);

            const Rect& d = c.drawn;
            // Mismatches are summed and checked once; a check per pixel could print up to 38720
            // failures for one case.
            int wrong = 0;
            for (int y = 0; y < 220; ++y) {
                for (int x = 0; x < 176; ++x) {
                    // A drawn width of 0 makes this false everywhere, so cases that draw nothing
                    // need an untouched surface.
                    const bool inside = x >= d.x && x < d.x + d.width && y >= d.y && y < d.y + d.height;
                    // Walks back from the surface pixel to the sprite pixel. For the case cut at
                    // the left, (0, 20) maps to row 0, column 5, which holds 0x1005.
                    const uint16_t expected =
                        inside ? picture.pixels[(d.sourceY + y - d.y) * c.spriteWidth + d.sourceX + x - d.x]
                               : BACKGROUND;
                    wrong += At(surface, x, y) != expected ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Draws one picture with its key, opaquely, and through BlitKeyed with NO_KEY. The last two must
// give identical buffers, key-coloured pixels included.
TEST(Blit, KeyedLeavesKeyPixelsOutAndNoKeyIsOpaque) {
    constexpr uint16_t KEY = 0xF9D8;
    TestSprite picture(9, 7);
    // The width of 9 is odd, so every second pixel forms a chequerboard: key pixels fall on even
    // columns in one row and on odd columns in the next.
    for (size_t i = 0; i < picture.pixels.size(); i += 2) {
        picture.pixels[i] = KEY;
    }
    for (const GXDisplayProperties& layout : LAYOUTS) {
        Surface keyed(layout);
        Surface opaque(layout);
        Surface noKey(layout);
        ASSERT_EQ(keyed.AllocateBuffer(), 1);
        ASSERT_EQ(opaque.AllocateBuffer(), 1);
        ASSERT_EQ(noKey.AllocateBuffer(), 1);
        for (Surface* s : {&keyed, &opaque, &noKey}) {
            // A fill that is neither the key nor a sprite value, so a skipped pixel can be told
            // from a copied one. It runs from block, the start of the storage, because origin may
            // lie elsewhere in it.
            std::fill(s->block, s->block + s->PixelCount(), 0x0123);
        }
        EXPECT_EQ(BlitKeyed(keyed, 3, 4, 9, 7, &picture.sprite, KEY, 0, 0), 1);
        EXPECT_EQ(BlitOpaque(opaque, 3, 4, 9, 7, &picture.sprite, 0, 0), 1);
        EXPECT_EQ(BlitKeyed(noKey, 3, 4, 9, 7, &picture.sprite, NO_KEY, 0, 0), 1);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                const uint16_t source = picture.pixels[y * 9 + x];
                EXPECT_EQ(At(keyed, 3 + x, 4 + y), source == KEY ? 0x0123 : source);
                EXPECT_EQ(At(opaque, 3 + x, 4 + y), source);
            }
        }
        // Covers the pixels around the rectangle too, which the loop above does not look at.
        EXPECT_EQ(std::memcmp(noKey.block, opaque.block, opaque.PixelCount() * sizeof(uint16_t)), 0);
    }
}

// The blit rules pixel by pixel, as plainly as they read: the reference the fast paths must match.
int ReferenceBlit(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Sprite& sprite,
                  int32_t sourceX, int32_t sourceY, uint32_t key) {
    // All refusals come before the first write, so a refused blit leaves the surface as it was.
    // The sums are made in 64 bits so that a large width or source corner cannot wrap and pass.
    if (destination.origin == nullptr || sprite.pixels == nullptr || width <= 0 || height <= 0 || sourceX < 0 ||
        sourceY < 0 || int64_t{width} + sourceX > sprite.width || int64_t{height} + sourceY > sprite.height) {
        return 0;
    }
    const int64_t surfaceWidth = destination.props.cxWidth;
    const int64_t surfaceHeight = destination.props.cyHeight;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            const int64_t atX = int64_t{x} + column;
            const int64_t atY = int64_t{y} + row;
            const uint16_t pixel = sprite.pixels[(sourceY + row) * sprite.width + sourceX + column];
            // Clipping is decided for each pixel on its own, with no rectangle arithmetic that
            // could share a mistake with Blit. The key is compared as 32 bits, so one such as
            // 0x1F9D8 equals no 16-bit pixel and leaves nothing out.
            if (atX >= 0 && atY >= 0 && atX < surfaceWidth && atY < surfaceHeight && (key == NO_KEY || pixel != key)) {
                At(destination, static_cast<int>(atX), static_cast<int>(atY)) = pixel;
            }
        }
    }
    return 1;
}

// Random sprites (key pixels scattered, in runs, everywhere or nowhere), with and without their
// rows' runs, blitted at random places, sizes and source corners with their key, another key,
// NO_KEY and a key too wide for a pixel, on every layout: the same pixels and results as the
// reference.
TEST(Blit, MatchesThePixelByPixelRulesOnRandomSpritesAndClips) {
    constexpr uint16_t KEY = 0xF9D8;
    constexpr uint16_t OTHER_KEY = 0x1234;
    // A fixed seed repeats the same trials on every run with the same library. Adding, removing or
    // reordering a call to between changes every value drawn after it.
    std::mt19937 random(20261222);
    auto between = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    int drawnPixels = 0;
    for (const GXDisplayProperties& layout : LAYOUTS) {
        Surface fast(layout);
        Surface reference(layout);
        ASSERT_EQ(fast.AllocateBuffer(), 1);
        ASSERT_EQ(reference.AllocateBuffer(), 1);
        for (int trial = 0; trial < 600; ++trial) {
            // Every tenth trial may use a sprite larger than the 176 x 220 surface, so that
            // opposite edges can cut the same blit; the others stay small, which keeps the test
            // quick.
            const int32_t width = between(1, trial % 10 == 0 ? 200 : 24);
            const int32_t height = between(1, trial % 10 == 0 ? 240 : 20);
            const int keyShare = between(0, 4) * 25;  // percent of key pixels: none to all
            std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
            for (uint16_t& pixel : pixels) {
                const int pick = between(0, 99);
                // Puts some pixels of OTHER_KEY among the random colours, so that blitting with
                // that key has something to leave out.
                pixel = pick < keyShare ? KEY : pick % 7 == 0 ? OTHER_KEY : static_cast<uint16_t>(between(0, 0xFFFE));
            }
            if (trial % 3 == 0) {
                // Key pixels in long stretches, as round pictures have them.
                for (int32_t row = 0; row < height; ++row) {
                    const int32_t from = between(0, width);
                    std::fill(pixels.begin() + row * width, pixels.begin() + row * width + from, KEY);
                }
            }
            Sprite sprite{pixels.data(), width, height, nullptr};
            // Every fourth trial skips this, so sprites without a prepared key are drawn as well.
            // It has to follow the last change to the pixels, since it prepares the sprite from
            // them.
            if (trial % 4 != 0) {
                ASSERT_EQ(SetSpriteKey(sprite, KEY), 1);
            }
            // KEY is listed twice to be picked more often. OTHER_KEY on a sprite prepared for KEY
            // checks that the preparation is not used for a different key, and 0x1F9D8 has KEY in
            // its low 16 bits, so a key cut down to 16 bits would wrongly hide pixels.
            const uint32_t keys[] = {KEY, KEY, OTHER_KEY, NO_KEY, 0x1F9D8};
            const uint32_t key = keys[between(0, 4)];
            // Sizes of -1 and 0 are included on purpose; both must be refused.
            const int32_t blitWidth = between(-1, width);
            const int32_t blitHeight = between(-1, height);
            // Reaches one step past each end of the valid range. For a 20-wide sprite and a blit
            // of 8, the values run from -1 to 13: 0 to 12 fit, and both ends must be refused.
            const int32_t sourceX = between(-1, width - std::max(blitWidth, 0) + 1);
            const int32_t sourceY = between(-1, height - std::max(blitHeight, 0) + 1);
            const int32_t x = between(-30, 200);
            const int32_t y = between(-30, 240);
            const uint16_t background = static_cast<uint16_t>(between(0, 0xFFFF));
            // Both surfaces are reused from trial to trial, so each trial starts them from the
            // same single colour.
            std::fill(fast.block, fast.block + fast.PixelCount(), background);
            std::fill(reference.block, reference.block + reference.PixelCount(), background);

            SCOPED_TRACE(testing::Message()
                         << "trial " << trial << ": " << width << "x" << height << " sprite, " << blitWidth << "x"
                         << blitHeight << " from " << sourceX << "," << sourceY << " at " << x << "," << y << ", key "
                         << std::hex << key << ", pitches " << std::dec << layout.cbxPitch << "/" << layout.cbyPitch);
            ASSERT_EQ(Blit(fast, x, y, blitWidth, blitHeight, &sprite, sourceX, sourceY, key),
                      ReferenceBlit(reference, x, y, blitWidth, blitHeight, sprite, sourceX, sourceY, key));
            // Both surfaces have the same layout, so equal pictures mean equal bytes in the
            // buffers.
            ASSERT_EQ(std::memcmp(fast.block, reference.block, fast.PixelCount() * sizeof(uint16_t)), 0);
            // A drawn pixel that happens to match the background is not counted, so the total can
            // be too low but never too high.
            drawnPixels += static_cast<int>(fast.PixelCount() -
                                            std::count(fast.block, fast.block + fast.PixelCount(), background));
        }
    }
    EXPECT_GT(drawnPixels, 10000);  // the trials drew, not only refused
}

// Narrow keyed blits are drawn a fixed number of pixels at a time, the last group ending at the
// row's end: every width either side of the group sizes, from every source column, inside and cut
// at either edge, must leave the pixels around the rectangle alone and match the reference.
TEST(Blit, EveryNarrowWidthMatchesThePixelByPixelRules) {
    constexpr uint16_t KEY = 0xF9D8;
    constexpr int32_t SPRITE_WIDTH = 20;
    constexpr int32_t SPRITE_HEIGHT = 3;
    std::vector<uint16_t> pixels(SPRITE_WIDTH * SPRITE_HEIGHT);
    // In the first row the key lands on columns 3, 8, 13, 14 and 18. The other pixels all differ,
    // so a group drawn one column off does not match the reference.
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Key pixels at irregular places, so each group holds some of both.
        pixels[i] = (i * 7) % 5 == 1 || i % 11 == 3 ? KEY : static_cast<uint16_t>(0x2000 + i);
    }
    Sprite sprite{pixels.data(), SPRITE_WIDTH, SPRITE_HEIGHT, nullptr};
    ASSERT_EQ(SetSpriteKey(sprite, KEY), 1);
    for (const GXDisplayProperties& layout : LAYOUTS) {
        Surface fast(layout);
        Surface reference(layout);
        ASSERT_EQ(fast.AllocateBuffer(), 1);
        ASSERT_EQ(reference.AllocateBuffer(), 1);
        for (int32_t width = 1; width <= 18; ++width) {
            for (int32_t sourceX = 0; sourceX + width <= SPRITE_WIDTH; ++sourceX) {
                // The three positions lie inside, lose two columns at the left and lose three at
                // the right. The narrowest widths then fall wholly outside, and the result must
                // still be 1.
                for (const int32_t x : {5, -2, 176 - width + 3}) {
                    std::fill(fast.block, fast.block + fast.PixelCount(), 0x0101);
                    std::fill(reference.block, reference.block + reference.PixelCount(), 0x0101);
                    SCOPED_TRACE(testing::Message() << width << " wide from column " << sourceX << " at " << x
                                                    << ", pitches " << layout.cbxPitch << "/" << layout.cbyPitch);
                    // Rows 100 to 102 are far from the top and bottom, so only the left and right
                    // edges can cut.
                    ASSERT_EQ(BlitKeyed(fast, x, 100, width, SPRITE_HEIGHT, &sprite, KEY, sourceX, 0), 1);
                    ReferenceBlit(reference, x, 100, width, SPRITE_HEIGHT, sprite, sourceX, 0, KEY);
                    ASSERT_EQ(std::memcmp(fast.block, reference.block, fast.PixelCount() * sizeof(uint16_t)), 0);
                }
            }
        }
    }
}

// Having nothing to draw is not a refusal: the call returns 1 while every pixel keeps its fill.
TEST(Blit, AllKeySpriteLeavesTheSurfaceAlone) {
    std::vector<uint16_t> keyPixels(12 * 12, 0xF9D8);
    Sprite allKey{keyPixels.data(), 12, 12};
    Surface surface(LAYOUTS[0]);
    ASSERT_EQ(surface.AllocateBuffer(), 1);
    std::fill(surface.block, surface.block + surface.PixelCount(), 0x4321);
    EXPECT_EQ(BlitKeyed(surface, 100, 100, 12, 12, &allKey, 0xF9D8, 0, 0), 1);
    EXPECT_EQ(std::count(surface.block, surface.block + surface.PixelCount(), 0x4321), surface.PixelCount());
}

// Covers each thing that can be missing: the sprite, the sprite's pixels and the surface's buffer.
// All give 0, and the final count shows that the refused calls wrote nothing to the surface that
// has a buffer.
TEST(Blit, RefusesMissingPicturesAndSurfacesWithoutPixels) {
    TestSprite picture(4, 4);
    Sprite unconverted{nullptr, 4, 4};
    Surface allocated(LAYOUTS[0]);
    ASSERT_EQ(allocated.AllocateBuffer(), 1);
    Surface neverAllocated(LAYOUTS[0]);
    EXPECT_EQ(BlitOpaque(allocated, 0, 0, 4, 4, nullptr, 0, 0), 0);
    EXPECT_EQ(BlitOpaque(allocated, 0, 0, 4, 4, &unconverted, 0, 0), 0);
    EXPECT_EQ(BlitKeyed(allocated, 0, 0, 4, 4, &unconverted, 0xF9D8, 0, 0), 0);
    EXPECT_EQ(BlitOpaque(neverAllocated, 0, 0, 4, 4, &picture.sprite, 0, 0), 0);
    EXPECT_EQ(std::count(allocated.block, allocated.block + allocated.PixelCount(), 0), allocated.PixelCount());
}

TEST(PutPixel, SetsOnlyPixelsOnTheSurface) {
    struct Case {
        int32_t x, y;
        int result;
    };
    // Pairs the corners with the first coordinates beyond each edge. The accepted positions must
    // all be different, because the count at the end expects one changed pixel for each.
    const Case cases[] = {{0, 0, 1},   {175, 219, 1}, {-1, 0, 0},          {0, -1, 0},
                          {176, 0, 0}, {0, 220, 0},   {-2147483647, 5, 0}, {175, 0, 1}};
    for (const GXDisplayProperties& layout : LAYOUTS) {
        Surface surface(layout);
        ASSERT_EQ(surface.AllocateBuffer(), 1);
        int set = 0;
        for (const Case& c : cases) {
            // The colour has a bit above the low 16, to show that it is dropped and not refused.
            EXPECT_EQ(PutPixel(surface, c.x, c.y, 0x1ABCD), c.result) << c.x << "," << c.y;
            if (c.result == 1) {
                EXPECT_EQ(At(surface, c.x, c.y), 0xABCD);  // only the low 16 bits
                ++set;
            }
        }
        // Looks for writes that landed elsewhere: in the first layout an unchecked (176, 0) would
        // be stored as (0, 1).
        EXPECT_EQ(surface.PixelCount() - std::count(surface.block, surface.block + surface.PixelCount(), 0), set);
    }
    Surface neverAllocated(LAYOUTS[0]);
    EXPECT_EQ(PutPixel(neverAllocated, 0, 0, 1), 0);
}

}  // namespace
