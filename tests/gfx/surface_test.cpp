// Surface geometry for every frame-buffer layout, the refusal rules, and presentation.
#include "gfx/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/sprite.h"
#include "platform/display.h"
#include "platform/gapi.h"
#include "support/platform_fixture.h"

namespace {

// Pitches are in bytes, as the display reports them, so a 16-bit row of 176 pixels has a pitch of
// 352. The format stays 565 even when bpp is 8 or 24, so tests that pass another depth vary only
// that.
GXDisplayProperties Props(LONG xPitch, LONG yPitch, LONG bpp = 16, DWORD width = 176, DWORD height = 220) {
    return GXDisplayProperties{width, height, xPitch, yPitch, bpp, kfDirect565};
}

// Steps and offsets count 16-bit words, not bytes: a step is half its pitch. The offsets are the
// lowest and highest positions a screen pixel takes relative to pixel (0, 0). For "bottom-up" the
// last row lies at 219 * -176 = -38544 and the last column of the top row at 175. For "padded
// rows" the far corner is at 219 * 180 + 175 = 39595.
struct LayoutCase {
    const char* name;
    GXDisplayProperties props;
    int32_t xStep;
    int32_t yStep;
    int32_t lowestOffset;
    int32_t highestOffset;
};

// The first two are the handset's own layouts; the others turn the frame buffer every other way
// and pad its rows.
const LayoutCase LAYOUTS[] = {
    {"portrait", Props(2, 352), 1, 176, 0, 38719},
    {"rotated", Props(-440, 2), -220, 1, -38500, 219},
    {"bottom-up", Props(2, -352), 1, -176, -38544, 175},
    {"mirrored both ways", Props(-2, -352), -1, -176, -38719, 0},
    {"rotated the other way", Props(440, -2), 220, -1, -219, 38500},
    {"padded rows", Props(2, 360), 1, 180, 0, 39595},
};

class SurfaceLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(SurfaceLayout, StepsAndRangeHoldEveryScreenPixelInItsOwnWord) {
    const LayoutCase& layout = GetParam();
    Surface surface(layout.props);
    EXPECT_EQ(surface.xStep, layout.xStep);
    EXPECT_EQ(surface.yStep, layout.yStep);
    EXPECT_EQ(surface.lowestOffset, layout.lowestOffset);
    EXPECT_EQ(surface.highestOffset, layout.highestOffset);

    ASSERT_EQ(surface.AllocateBuffer(), 1);
    ASSERT_NE(surface.block, nullptr);
    // Where a pitch is negative, pixel (0, 0) is not at the start of the block. The origin is
    // moved in by the size of the lowest offset, 38500 words for "rotated", so that the lowest
    // pixel falls on word 0.
    EXPECT_EQ(surface.origin - surface.block, -layout.lowestOffset);

    // Every on-screen pixel lies inside the block, and no two share a word: each keeps the value
    // written to it after all the others were written.
    const ptrdiff_t count = surface.PixelCount();
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 176; ++x) {
            const ptrdiff_t at = surface.origin + x * surface.xStep + y * surface.yStep - surface.block;
            ASSERT_GE(at, 0) << x << "," << y;
            ASSERT_LT(at, count) << x << "," << y;
            // The values run from 1 to 1 + 175 + 176 * 219 = 38720, so they fit in 16 bits without
            // wrapping, differ for each pixel, and differ from the zero a new buffer holds.
            ASSERT_EQ(PutPixel(surface, x, y, static_cast<uint32_t>(1 + x + 176 * y)), 1);
        }
    }
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 176; ++x) {
            ASSERT_EQ(surface.origin[x * surface.xStep + y * surface.yStep], 1 + x + 176 * y) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SurfaceLayout, testing::ValuesIn(LAYOUTS),
                         [](const testing::TestParamInfo<LayoutCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "bottom-up" becomes "bottom_up".
                             std::string name = param.param.name;
                             for (char& c : name) {
                                 if (c == ' ' || c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(Surface, ReadsTheDisplayItRunsOn) {
    for (DisplayMode mode : {DisplayMode::Rgb565, DisplayMode::Rgb555, DisplayMode::Rotated, DisplayMode::Bpp8}) {
        // The fixture has to exist before the Surface, whose default constructor takes its
        // properties from the current display.
        PlatformFixture platform({.display = mode});
        Surface surface;
        const GXDisplayProperties expected = DisplayPropertiesFor(mode);
        EXPECT_EQ(std::memcmp(&surface.props, &expected, sizeof expected), 0);
        // The shift turns a byte pitch into words and keeps the sign: -440 gives -220.
        EXPECT_EQ(surface.xStep, expected.cbxPitch >> 1);
        EXPECT_EQ(surface.yStep, expected.cbyPitch >> 1);
        if (expected.cBPP == 16) {
            EXPECT_EQ(surface.PixelCount(), 38720);
        }
        // Construction only works out the geometry; pixels come later, from AllocateBuffer or
        // SetOrigin.
        EXPECT_EQ(surface.origin, nullptr);
        EXPECT_EQ(surface.writeCursor, nullptr);
    }
}

TEST(Surface, OnlySixteenBitsPerPixelIsEverTouched) {
    // The source is a valid 16-bit surface, so each refusal below can only come from the depth of
    // the other one.
    Surface source(Props(2, 352));
    ASSERT_EQ(source.AllocateBuffer(), 1);
    // The sprite borrows the first 16 words of the source's block, so it must not go to FreeSprite
    // and must not outlive the source.
    Sprite sprite{source.block, 4, 4};
    for (LONG bpp : {8, 24}) {
        Surface surface(Props(2, 352, bpp));
        EXPECT_EQ(surface.AllocateBuffer(), 0) << bpp;
        EXPECT_EQ(surface.block, nullptr);
        EXPECT_EQ(ToNativeColour(surface, 0x00FFFFFF), 0);
        EXPECT_EQ(ConvertBitmapRows(surface, 1, 1, reinterpret_cast<const BYTE*>("\xff\xff\xff")), nullptr);

        // Pointed at pixels of its own, it still refuses to write them.
        std::vector<uint16_t> pixels(38720, 0x1234);
        surface.SetOrigin(pixels.data());
        EXPECT_EQ(surface.CopyFrom(source), 0);
        // The depth is checked on the source side of a copy as well as on the target side.
        EXPECT_EQ(source.CopyFrom(surface), 0);
        EXPECT_EQ(BlitOpaque(surface, 0, 0, 4, 4, &sprite, 0, 0), 0);
        EXPECT_EQ(PutPixel(surface, 0, 0, 0), 0);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x1234), 38720);
    }
}

TEST(Surface, IsAllocatedOnceAndNeverOverAFrameBuffer) {
    Surface surface(Props(2, 352));
    ASSERT_EQ(surface.AllocateBuffer(), 1);
    uint16_t* const block = surface.block;
    uint16_t* const origin = surface.origin;
    EXPECT_EQ(surface.AllocateBuffer(), 0);
    EXPECT_EQ(surface.block, block);
    EXPECT_EQ(surface.origin, origin);

    // The display Surface, once given the frame buffer, owns nothing and frees nothing.
    std::vector<uint16_t> frame(38720);
    Surface display(Props(2, 352));
    display.SetOrigin(frame.data());
    // The block is still null here, so having an origin is enough to refuse the allocation.
    EXPECT_EQ(display.AllocateBuffer(), 0);
    EXPECT_EQ(display.block, nullptr);
    display.ReleaseBuffer();
    // The vector owns these pixels; releasing leaves the borrowed origin in place.
    EXPECT_EQ(display.origin, frame.data());
}

TEST(Surface, StartsBlack) {
    Surface surface(Props(-440, 2));
    ASSERT_EQ(surface.AllocateBuffer(), 1);
    // Counting starts at the block, because in this layout the origin lies 38500 words into it.
    EXPECT_EQ(std::count(surface.block, surface.block + surface.PixelCount(), 0), surface.PixelCount());
}

TEST(SurfaceCopy, MovesTheWholeRangeIncludingPadding) {
    for (const LayoutCase& layout : LAYOUTS) {
        Surface source(layout.props);
        Surface target(layout.props);
        ASSERT_EQ(source.AllocateBuffer(), 1);
        ASSERT_EQ(target.AllocateBuffer(), 1);
        for (int32_t i = 0; i < source.PixelCount(); ++i) {
            // Seven is odd, so the values stay distinct for 65536 successive words even after
            // wrapping to 16 bits. A copy shifted by any amount would therefore differ.
            source.block[i] = static_cast<uint16_t>(i * 7 + 3);
        }
        EXPECT_EQ(target.CopyFrom(source), 1) << layout.name;
        EXPECT_EQ(std::memcmp(target.block, source.block, source.PixelCount() * sizeof(uint16_t)), 0) << layout.name;
    }
}

TEST(SurfaceCopy, RefusesWhatItCannotCopyAndChangesNothing) {
    Surface allocated(Props(2, 352));
    ASSERT_EQ(allocated.AllocateBuffer(), 1);
    std::fill(allocated.block, allocated.block + allocated.PixelCount(), 0x5A5A);

    Surface neverAllocated(Props(2, 352));
    EXPECT_EQ(allocated.CopyFrom(neverAllocated), 0);

    // A display Surface whose frame buffer was withheld has no origin to copy to.
    Surface display(Props(2, 352));
    display.SetOrigin(nullptr);
    EXPECT_EQ(display.CopyFrom(allocated), 0);
    EXPECT_EQ(neverAllocated.CopyFrom(allocated), 0);

    // A source laid out for a larger display would be read past its end.
    Surface padded(Props(2, 360));
    ASSERT_EQ(padded.AllocateBuffer(), 1);
    // The padded source spans 39596 words against 38720 in the target, although both show 176 x
    // 220 pixels.
    EXPECT_EQ(allocated.CopyFrom(padded), 0);

    // Checked last, so it covers the refused copies into this surface and the one that used it as
    // a source.
    EXPECT_EQ(std::count(allocated.block, allocated.block + allocated.PixelCount(), 0x5A5A), allocated.PixelCount());
}

// Presentation reaches the screen through the frame buffer's own layout: the corner pixels show
// where they belong in every mode.
TEST(Present, ShowsTheBackBufferInEveryLayout) {
    for (DisplayMode mode : {DisplayMode::Rgb565, DisplayMode::Rgb555, DisplayMode::Rotated}) {
        PlatformFixture platform({.display = mode});
        Surface display;
        Surface back;
        ASSERT_EQ(back.AllocateBuffer(), 1);
        ASSERT_EQ(GXOpenDisplay(nullptr, GX_FULLSCREEN), 1);
        PutPixel(back, 0, 0, ToNativeColour(back, 0x000000FF));      // red
        PutPixel(back, 175, 0, ToNativeColour(back, 0x0000FF00));    // green
        PutPixel(back, 0, 219, ToNativeColour(back, 0x00FF0000));    // blue
        PutPixel(back, 175, 219, ToNativeColour(back, 0x00FFFFFF));  // white
        Present(display, back);
        const ScreenImage& screen = platform.GetDisplay().Screen();
        // COLORREF has red in its low byte while the screen image has it in the high one, so
        // 0x000000FF shows as 0xF80000. The mask keeps the top five bits of each channel, the
        // precision both 555 and the packed 565 colours share.
        EXPECT_EQ(screen.At(0, 0) & 0xF8F8F8, 0xF80000u);
        EXPECT_EQ(screen.At(175, 0) & 0xF8F8F8, 0x00F800u);
        EXPECT_EQ(screen.At(0, 219) & 0xF8F8F8, 0x0000F8u);
        EXPECT_EQ(screen.At(175, 219) & 0xF8F8F8, 0xF8F8F8u);
        EXPECT_EQ(screen.At(1, 1), 0u);
        // The display surface started without an origin; Present gives it the frame buffer's.
        EXPECT_NE(display.origin, nullptr);
        GXCloseDisplay();
    }
}

TEST(Present, EndsTheDrawAlsoWhenTheFrameBufferIsWithheld) {
    PlatformFixture platform;
    Surface display;
    Surface back;
    ASSERT_EQ(back.AllocateBuffer(), 1);
    // With the back buffer all white, anything that reached the screen would show at the sampled
    // pixel, which must stay black.
    std::fill(back.block, back.block + back.PixelCount(), 0xFFDF);
    ASSERT_EQ(GXOpenDisplay(nullptr, GX_FULLSCREEN), 1);
    GXSuspend();
    Display& screen = platform.GetDisplay();
    // The count is compared with its value just before Present, so earlier draws do not matter.
    const int before = screen.EndDrawCalls();
    Present(display, back);
    EXPECT_EQ(display.origin, nullptr);
    EXPECT_EQ(screen.EndDrawCalls(), before + 1);
    EXPECT_EQ(screen.Screen().At(10, 10), 0u);
    GXResume();
    GXCloseDisplay();
}

}  // namespace
