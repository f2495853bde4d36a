// The GAPI display: the record each mode reports, a frame buffer laid out by those pitches, the
// draw gate (open, suspended), and the screen image that is the same picture in every layout.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core_test_fixture.h"
#include "platform/gapi.h"
#include "platform/host/headless/headless_host.h"
#include "platform/trace.h"

namespace {

struct ModeCase {
    DisplayMode mode;
    GXDisplayProperties props;
    size_t blockBytes;
    size_t originOffsetBytes;
};

class DisplayModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(DisplayModeTest, ReportsItsRecordAndLaysTheFrameBufferOutByIt) {
    const ModeCase& expected = GetParam();
    CoreFixture core({.display = expected.mode});
    GXDisplayProperties props = GXGetDisplayProperties();
    EXPECT_EQ(std::memcmp(&props, &expected.props, sizeof props), 0);
    Display& display = core.GetPlatform().GetDisplay();
    EXPECT_EQ(display.FrameBlock().size(), expected.blockBytes);
    EXPECT_EQ(static_cast<size_t>(display.FrameOrigin() - display.FrameBlock().data()), expected.originOffsetBytes);

    // The corners of the screen, reached through the pitches, lie inside the block.
    GXOpenDisplay(nullptr, GX_FULLSCREEN);
    auto* origin = static_cast<uint8_t*>(GXBeginDraw());
    ASSERT_EQ(origin, display.FrameOrigin());
    for (long x : {0L, 175L}) {
        for (long y : {0L, 219L}) {
            uint8_t* at = origin + x * props.cbxPitch + y * props.cbyPitch;
            EXPECT_GE(at, display.FrameBlock().data());
            EXPECT_LE(at + props.cBPP / 8, display.FrameBlock().data() + display.FrameBlock().size());
        }
    }
    GXEndDraw();
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayModeTest,
                         testing::Values(ModeCase{DisplayMode::Rgb565, {176, 220, 2, 352, 16, 0x80}, 77440, 0},
                                         ModeCase{DisplayMode::Rgb555, {176, 220, 2, 352, 16, 0x40}, 77440, 0},
                                         // Pixel (0, 0) is 38500 pixels into the block.
                                         ModeCase{DisplayMode::Rotated, {176, 220, -440, 2, 16, 0x80}, 77440, 77000},
                                         ModeCase{DisplayMode::Bpp8, {176, 220, 1, 176, 8, 0x10}, 38720, 0}));

TEST(DisplayTest, WithoutAPlatformTheRecordIsTheDefaultMode) {
    ASSERT_FALSE(Platform::Exists());
    GXDisplayProperties props = GXGetDisplayProperties();
    EXPECT_EQ(props.cbyPitch, 352);
    EXPECT_EQ(props.ffFormat, kfDirect565);
}

TEST(DisplayTest, NoFrameBufferUnlessOpenAndNotSuspended) {
    CoreFixture core;
    EXPECT_EQ(GXBeginDraw(), nullptr) << "not open yet";
    EXPECT_EQ(GXEndDraw(), 0);
    EXPECT_EQ(GXOpenDisplay(nullptr, GX_FULLSCREEN), 1);
    EXPECT_NE(GXBeginDraw(), nullptr);
    EXPECT_EQ(GXEndDraw(), 1);
    GXSuspend();
    EXPECT_EQ(GXBeginDraw(), nullptr);
    EXPECT_EQ(GXEndDraw(), 0);
    GXResume();
    EXPECT_NE(GXBeginDraw(), nullptr);
    EXPECT_EQ(GXEndDraw(), 1);
    EXPECT_EQ(GXCloseDisplay(), 1);
    EXPECT_EQ(GXBeginDraw(), nullptr);
    EXPECT_EQ(GXEndDraw(), 0);
    // Every GXEndDraw counts; only those with a frame reach the screen and the trace.
    EXPECT_EQ(core.GetPlatform().GetDisplay().EndDrawCalls(), 5);
    EXPECT_EQ(core.GetHost().FramesShown(), 2);
    EXPECT_EQ(core.TraceLines(), (std::vector<std::string>{"0 present", "0 gx Suspend", "0 gx Resume", "0 present"}));
}

TEST(DisplayTest, InputAndSuspendCallsAreTraced) {
    CoreFixture core;
    GXOpenInput();
    GXCloseInput();
    GXSuspend();
    GXResume();
    EXPECT_EQ(core.TraceLines(),
              (std::vector<std::string>{"0 gx OpenInput", "0 gx CloseInput", "0 gx Suspend", "0 gx Resume"}));
}

// A colour packed as the game packs it for the display's format: each channel truncated.
uint16_t Pack(DWORD format, uint32_t rgb) {
    uint32_t r = (rgb >> 16) & 0xFF;
    uint32_t g = (rgb >> 8) & 0xFF;
    uint32_t b = rgb & 0xFF;
    if ((format & kfDirect565) != 0) {
        return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xF8) << 3) | (b >> 3));
    }
    return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}

// Draws a picture with a different colour in every pixel through GAPI and answers what the
// screen shows.
std::vector<uint32_t> ShowPattern(DisplayMode mode) {
    CoreFixture core({.display = mode});
    GXDisplayProperties props = GXGetDisplayProperties();
    GXOpenDisplay(nullptr, GX_FULLSCREEN);
    auto* origin = static_cast<uint8_t*>(GXBeginDraw());
    for (long y = 0; y < 220; ++y) {
        for (long x = 0; x < 176; ++x) {
            uint32_t rgb = (static_cast<uint32_t>(x * 37) & 0xFF) << 16 | (static_cast<uint32_t>(y * 11) & 0xFF) << 8 |
                           static_cast<uint32_t>((x + y) * 5 & 0xFF);
            uint16_t pixel = Pack(props.ffFormat, rgb);
            std::memcpy(origin + x * props.cbxPitch + y * props.cbyPitch, &pixel, sizeof pixel);
        }
    }
    GXEndDraw();
    return core.GetHost().Screen();
}

TEST(DisplayTest, EveryLayoutShowsTheSamePicture) {
    std::vector<uint32_t> plain = ShowPattern(DisplayMode::Rgb565);
    EXPECT_EQ(ShowPattern(DisplayMode::Rgb555), plain);
    EXPECT_EQ(ShowPattern(DisplayMode::Rotated), plain);
}

TEST(DisplayTest, TruncatedChannelsWidenBackToFullRange) {
    struct Case {
        uint32_t drawn;
        uint32_t shown;
    };
    // White stays white; the key colour 0xF939C6 shows as itself (its channels' low bits are
    // copies of their high bits); a mid grey widens its top bits downwards.
    const Case cases[] = {{0xFFFFFF, 0xFFFFFF}, {0x000000, 0x000000}, {0xF939C6, 0xFF39C6}, {0x808080, 0x848484}};
    for (DisplayMode mode : {DisplayMode::Rgb565, DisplayMode::Rgb555, DisplayMode::Rotated}) {
        for (const Case& c : cases) {
            CoreFixture core({.display = mode});
            GXDisplayProperties props = GXGetDisplayProperties();
            GXOpenDisplay(nullptr, GX_FULLSCREEN);
            auto* origin = static_cast<uint8_t*>(GXBeginDraw());
            uint16_t pixel = Pack(props.ffFormat, c.drawn);
            std::memcpy(origin + 5 * props.cbxPitch + 7 * props.cbyPitch, &pixel, sizeof pixel);
            GXEndDraw();
            EXPECT_EQ(core.GetHost().Screen()[7 * 176 + 5], c.shown) << std::hex << c.drawn;
            EXPECT_EQ(core.GetPlatform().GetDisplay().Screen().At(5, 7), c.shown);
        }
    }
}

// Every 16-bit value of both formats shows as its channels widened by repeating their top bits
// (565's green as if its sixth bit lay below five), written out plainly here.
TEST(DisplayTest, EveryPixelValueWidensByRepeatingItsTopBits) {
    auto widen5 = [](uint32_t c) { return (c << 3) | (c >> 2); };
    int wrong = 0;
    for (uint32_t v = 0; v < 0x10000; ++v) {
        const uint32_t green6 = (v >> 5) & 63;
        const uint32_t as565 = widen5(v >> 11) << 16 | ((green6 << 2) | (green6 >> 3)) << 8 | widen5(v & 31);
        const uint32_t as555 = widen5((v >> 10) & 31) << 16 | widen5((v >> 5) & 31) << 8 | widen5(v & 31);
        wrong += Rgb565ToPicture(v) != as565 ? 1 : 0;
        wrong += Rgb555ToPicture(v) != as555 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(DisplayTest, EightBitsPerPixelStillRunsAndShowsBlack) {
    CoreFixture core({.display = DisplayMode::Bpp8});
    GXOpenDisplay(nullptr, GX_FULLSCREEN);
    EXPECT_NE(GXBeginDraw(), nullptr);
    EXPECT_EQ(GXEndDraw(), 1);
    EXPECT_EQ(core.GetHost().Screen(), std::vector<uint32_t>(176 * 220, 0));
}

TEST(DisplayTest, APaintedScreenImageIsShownAgainOnRequest) {
    CoreFixture core;
    Display& display = core.GetPlatform().GetDisplay();
    display.Screen().Fill(0x123456);
    display.Screen().Set(-1, 0, 0xFFFFFF);  // outside: dropped
    display.Screen().Set(175, 219, 0xABCDEF);
    display.ShowScreen();
    EXPECT_EQ(core.GetHost().Screen()[0], 0x123456u);
    EXPECT_EQ(core.GetHost().Screen()[176 * 220 - 1], 0xABCDEFu);
    EXPECT_EQ(display.Screen().At(176, 0), 0u);
}

// What the host shows is the last frame until a dialog paints over its picture, then that picture
// until the next frame; when the display goes, the host keeps the last picture.
TEST(DisplayTest, TheHostShowsTheLastFrameOrThePictureThatWasPaintedOverIt) {
    auto host = HeadlessHost::FromText("");
    Trace trace(nullptr, *host);
    auto setFramePixel = [](Display& display, uint16_t pixel) {
        auto* origin = static_cast<uint8_t*>(display.BeginDraw());
        ASSERT_NE(origin, nullptr);
        std::memcpy(origin + 5 * display.Properties().cbxPitch + 7 * display.Properties().cbyPitch, &pixel,
                    sizeof pixel);
        display.EndDraw();
    };
    constexpr size_t AT = 7 * 176 + 5;
    {
        Display display(*host, trace, DisplayMode::Rotated);
        display.Open(nullptr, GX_FULLSCREEN);
        setFramePixel(display, 0xFFDF);  // white
        EXPECT_EQ(host->Screen()[AT], 0xFFFFFFu);

        ScreenImage& painted = display.Screen();  // made from the frame
        EXPECT_EQ(painted.At(5, 7), 0xFFFFFFu);
        painted.Set(6, 7, 0x123456);
        display.ShowScreen();
        EXPECT_EQ(host->Screen()[AT], 0xFFFFFFu);
        EXPECT_EQ(host->Screen()[AT + 1], 0x123456u);

        setFramePixel(display, 0x0000);
        EXPECT_EQ(host->Screen()[AT], 0u);
        EXPECT_EQ(host->Screen()[AT + 1], 0u);  // the frame, not the painted picture
        display.ShowScreen();                   // shown again on an expose: still the frame
        EXPECT_EQ(host->Screen()[AT + 1], 0u);
        EXPECT_EQ(host->FramesShown(), 4);

        setFramePixel(display, 0xF9D8);
    }
    EXPECT_EQ(host->Screen()[AT], 0xFF39C6u);
    EXPECT_EQ(host->FramesShown(), 5);
}

}  // namespace
