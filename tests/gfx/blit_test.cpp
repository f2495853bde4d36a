// Clipping and keying of sprite blits, and single pixels, on every frame-buffer layout. Positions
// are screen pixels whatever the layout, so each case is run on each layout and read back through
// the steps.
#include "gfx/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace {

constexpr uint16_t BACKGROUND = 0x0000;

const GXDisplayProperties LAYOUTS[] = {
    {176, 220, 2, 352, 16, kfDirect565},
    {176, 220, -440, 2, 16, kfDirect565},
    {176, 220, 2, -352, 16, kfDirect565},
};

uint16_t& At(Surface& surface, int x, int y) {
    return surface.origin[x * surface.xStep + y * surface.yStep];
}

// A sprite whose every pixel is different (and neither the background nor a key).
struct TestSprite {
    TestSprite(int32_t width, int32_t height) : pixels(static_cast<size_t>(width * height)) {
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint16_t>(0x1000 + i);
        }
        sprite = Sprite{pixels.data(), width, height};
    }
    std::vector<uint16_t> pixels;
    Sprite sprite;
};

struct Rect {
    int32_t x, y, width, height, sourceX, sourceY;
};

struct ClipCase {
    const char* name;
    int32_t spriteWidth, spriteHeight;
    Rect asked;
    int result;
    Rect drawn;  // width 0: nothing drawn
};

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
            int wrong = 0;
            for (int y = 0; y < 220; ++y) {
                for (int x = 0; x < 176; ++x) {
                    const bool inside = x >= d.x && x < d.x + d.width && y >= d.y && y < d.y + d.height;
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

TEST(Blit, KeyedLeavesKeyPixelsOutAndNoKeyIsOpaque) {
    constexpr uint16_t KEY = 0xF9D8;
    TestSprite picture(9, 7);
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
        EXPECT_EQ(std::memcmp(noKey.block, opaque.block, opaque.PixelCount() * sizeof(uint16_t)), 0);
    }
}

TEST(Blit, AllKeySpriteLeavesTheSurfaceAlone) {
    std::vector<uint16_t> keyPixels(12 * 12, 0xF9D8);
    Sprite allKey{keyPixels.data(), 12, 12};
    Surface surface(LAYOUTS[0]);
    ASSERT_EQ(surface.AllocateBuffer(), 1);
    std::fill(surface.block, surface.block + surface.PixelCount(), 0x4321);
    EXPECT_EQ(BlitKeyed(surface, 100, 100, 12, 12, &allKey, 0xF9D8, 0, 0), 1);
    EXPECT_EQ(std::count(surface.block, surface.block + surface.PixelCount(), 0x4321), surface.PixelCount());
}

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
    const Case cases[] = {{0, 0, 1},   {175, 219, 1}, {-1, 0, 0},          {0, -1, 0},
                          {176, 0, 0}, {0, 220, 0},   {-2147483647, 5, 0}, {175, 0, 1}};
    for (const GXDisplayProperties& layout : LAYOUTS) {
        Surface surface(layout);
        ASSERT_EQ(surface.AllocateBuffer(), 1);
        int set = 0;
        for (const Case& c : cases) {
            EXPECT_EQ(PutPixel(surface, c.x, c.y, 0x1ABCD), c.result) << c.x << "," << c.y;
            if (c.result == 1) {
                EXPECT_EQ(At(surface, c.x, c.y), 0xABCD);  // only the low 16 bits
                ++set;
            }
        }
        EXPECT_EQ(surface.PixelCount() - std::count(surface.block, surface.block + surface.PixelCount(), 0), set);
    }
    Surface neverAllocated(LAYOUTS[0]);
    EXPECT_EQ(PutPixel(neverAllocated, 0, 0, 1), 0);
}

}  // namespace
