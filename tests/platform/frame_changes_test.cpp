// Which rows of a frame changed since the last one: bands of rows in the usual and the rotated
// layout, runs of neighbouring bands joined, and the frames that are taken whole.
#include "platform/frame_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int WIDTH = ScreenFrame::WIDTH;
constexpr int HEIGHT = ScreenFrame::HEIGHT;

using Runs = std::vector<std::pair<int, int>>;  // first row, rows

Runs RunsOf(const std::vector<FrameChanges::Rows>& rows) {
    Runs runs;
    for (const auto& each : rows) {
        runs.emplace_back(each.first, each.count);
    }
    return runs;
}

// A 16-bit frame buffer in one of the display's layouts, with its pixel (x, y) to change.
struct Buffer {
    bool rotated;
    std::vector<uint16_t> pixels = std::vector<uint16_t>(static_cast<size_t>(WIDTH) * HEIGHT, 0x1234);

    ScreenFrame Frame() const {
        // Rotated: a column's pixels lie side by side, the columns from the buffer's end backwards.
        if (rotated) {
            return {ScreenFrame::Format::Rgb565, pixels.data() + static_cast<ptrdiff_t>(WIDTH - 1) * HEIGHT, -HEIGHT,
                    1};
        }
        return {ScreenFrame::Format::Rgb565, pixels.data(), 1, WIDTH};
    }
    void Change(int x, int y) {
        const ptrdiff_t at =
            rotated ? static_cast<ptrdiff_t>(WIDTH - 1 - x) * HEIGHT + y : static_cast<ptrdiff_t>(y) * WIDTH + x;
        pixels[static_cast<size_t>(at)] ^= 0x0101;
    }
};

TEST(FrameChangesTest, GivesTheBandsOfRowsThatChanged) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> points;  // pixels changed
        Runs runs;
    } cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{5, 100}}, {{96, 8}}},
        {"the first and last pixel of a band", {{0, 96}, {WIDTH - 1, 103}}, {{96, 8}}},
        {"two bands apart", {{3, 3}, {170, 200}}, {{0, 8}, {200, 8}}},
        {"neighbouring bands joined", {{10, 15}, {10, 16}, {90, 31}}, {{8, 24}}},
        {"the last, short band", {{175, 219}}, {{216, 4}}},
        {"the top row", {{175, 0}}, {{0, 8}}},
    };
    for (bool rotated : {false, true}) {
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(each.name) + (rotated ? ", rotated" : ""));
            Buffer buffer{rotated};
            FrameChanges changes;
            EXPECT_EQ(RunsOf(changes.Take(buffer.Frame())), (Runs{{0, HEIGHT}})) << "the first frame is whole";
            for (const auto& [x, y] : each.points) {
                buffer.Change(x, y);
            }
            EXPECT_EQ(RunsOf(changes.Take(buffer.Frame())), each.runs);
            EXPECT_EQ(RunsOf(changes.Take(buffer.Frame())), Runs{}) << "taken: the same frame again changes nothing";
        }
    }
}

TEST(FrameChangesTest, TakesAFrameWholeWhenItCannotBeCompared) {
    Buffer buffer{false};
    FrameChanges changes;
    changes.Take(buffer.Frame());
    const Runs whole{{0, HEIGHT}};

    changes.Forget();
    EXPECT_EQ(RunsOf(changes.Take(buffer.Frame())), whole) << "after Forget";
    EXPECT_EQ(RunsOf(changes.Take(buffer.Frame())), Runs{});

    ScreenFrame as555 = buffer.Frame();
    as555.format = ScreenFrame::Format::Rgb555;
    EXPECT_EQ(RunsOf(changes.Take(as555)), whole) << "another pixel format";

    Buffer rotated{true};
    EXPECT_EQ(RunsOf(changes.Take(rotated.Frame())), whole) << "another layout";
    EXPECT_EQ(RunsOf(changes.Take(rotated.Frame())), Runs{});

    const std::vector<uint32_t> picture(static_cast<size_t>(WIDTH) * HEIGHT, 0x102030);
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(RunsOf(changes.Take(ScreenFrame::Picture(picture.data()))), whole) << "a picture of words";
    }
    // A layout whose memory has large gaps (a pitch of five rows) is never kept.
    std::vector<uint16_t> gappy(static_cast<size_t>(WIDTH) * HEIGHT * 5, 0);
    const ScreenFrame spread{ScreenFrame::Format::Rgb565, gappy.data(), 1, WIDTH * 5};
    EXPECT_EQ(RunsOf(changes.Take(spread)), whole);
    EXPECT_EQ(RunsOf(changes.Take(spread)), whole);
    EXPECT_EQ(RunsOf(changes.Take(ScreenFrame())), whole) << "an empty frame";
}

}  // namespace
