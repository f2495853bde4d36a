// The one conversion of a frame into a picture: every layout, format, byte order and row range
// gives exactly what the frame's pixels read one by one (ScreenFrame::At) give, and writes
// nothing outside the rows asked for.
#include "platform/screen_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int WIDTH = ScreenFrame::WIDTH;
constexpr int HEIGHT = ScreenFrame::HEIGHT;
constexpr uint32_t UNTOUCHED = 0xDEADBEEF;

struct Layout {
    const char* name;
    ptrdiff_t xStep;
    ptrdiff_t yStep;
};

// Memory enough for any of the layouts below, pixel (0, 0) placed so every pixel lies inside.
struct Frame {
    std::vector<uint16_t> block;
    ScreenFrame frame;

    Frame(ScreenFrame::Format format, const Layout& layout) {
        const ptrdiff_t across = (WIDTH - 1) * layout.xStep;
        const ptrdiff_t down = (HEIGHT - 1) * layout.yStep;
        const ptrdiff_t lowest = std::min<ptrdiff_t>(across, 0) + std::min<ptrdiff_t>(down, 0);
        block.resize(static_cast<size_t>(std::abs(across) + std::abs(down) + 1));
        for (size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<uint16_t>(i * 40503u);  // every 16-bit value comes up
        }
        frame = {format, block.data() - lowest, layout.xStep, layout.yStep};
    }
};

// The reference pixel in the byte order asked, built byte by byte.
uint32_t Expected(const ScreenFrame& frame, int x, int y, PictureOrder order) {
    const uint32_t xrgb = frame.At(x, y);
    if (order == PictureOrder::Xrgb) {
        return xrgb;
    }
    const uint8_t bytes[4] = {static_cast<uint8_t>(xrgb >> 16), static_cast<uint8_t>(xrgb >> 8),
                              static_cast<uint8_t>(xrgb), 0xFF};
    return std::bit_cast<uint32_t>(bytes);
}

const Layout LAYOUTS[] = {
    {"usual", 1, WIDTH},         {"padded rows", 1, WIDTH + 13},
    {"rotated", -HEIGHT, 1},     {"rotated the other way", HEIGHT, -1},
    {"upside down", -1, -WIDTH}, {"columns with gaps", -(HEIGHT + 5), 1},
};

TEST(ScreenFrameTest, EveryLayoutFormatAndOrderConvertsAsEachPixelReads) {
    constexpr ptrdiff_t PITCH = WIDTH + 3;  // a target wider than the screen: its margins stay
    const struct {
        int first, count;
    } ranges[] = {
        {0, HEIGHT},  // whole
        {0, 1},       // one row
        {5, 19},      // bands of eight start off their usual places, the last one short
        {8, 16},      // whole bands
        {214, 50},    // runs past the last row: cut at it
        {-3, 10},     // starts above the screen: rows from 0 on, each in its own place
    };
    for (const auto format : {ScreenFrame::Format::Rgb565, ScreenFrame::Format::Rgb555}) {
        for (const Layout& layout : LAYOUTS) {
            const Frame source(format, layout);
            for (const auto order : {PictureOrder::Xrgb, PictureOrder::Rgba}) {
                for (const auto& range : ranges) {
                    const int end = std::min(range.first + range.count, HEIGHT);
                    std::vector<uint32_t> out(static_cast<size_t>(PITCH) * (end - range.first) + 8, UNTOUCHED);
                    ConvertScreenFrame(source.frame, out.data(), PITCH, range.first, range.count, order);
                    int wrong = 0;
                    for (size_t i = 0; i < out.size(); ++i) {
                        const int y = range.first + static_cast<int>(i / PITCH);
                        const int x = static_cast<int>(i % PITCH);
                        const bool inside = y >= 0 && y < end && x < WIDTH;
                        const uint32_t want = inside ? Expected(source.frame, x, y, order) : UNTOUCHED;
                        if (out[i] != want && wrong++ < 3) {
                            ADD_FAILURE() << layout.name << ", format " << static_cast<int>(format) << ", order "
                                          << static_cast<int>(order) << ", rows " << range.first << "+" << range.count
                                          << ": pixel " << x << "," << y << " is " << std::hex << out[i]
                                          << " instead of " << want;
                        }
                    }
                }
            }
        }
    }
}

TEST(ScreenFrameTest, APictureAndAnEmptyFrameConvertInEitherOrder) {
    std::vector<uint32_t> picture(static_cast<size_t>(WIDTH) * HEIGHT);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<uint32_t>(i * 2654435761u);  // the top byte set too: it is dropped
    }
    const ScreenFrame frames[] = {ScreenFrame::Picture(picture.data()), ScreenFrame{}};
    for (const ScreenFrame& frame : frames) {
        for (const auto order : {PictureOrder::Xrgb, PictureOrder::Rgba}) {
            std::vector<uint32_t> out(picture.size(), UNTOUCHED);
            ConvertScreenFrame(frame, out.data(), WIDTH, 0, HEIGHT, order);
            int wrong = 0;
            for (int y = 0; y < HEIGHT; ++y) {
                for (int x = 0; x < WIDTH; ++x) {
                    wrong += out[static_cast<size_t>(y) * WIDTH + x] != Expected(frame, x, y, order) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << (frame.Empty() ? "empty" : "picture") << ", order " << static_cast<int>(order);
        }
    }
}

}  // namespace
