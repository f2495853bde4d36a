// The timed-mode bar written straight through a surface's steps, on every display layout, and the
// controller's life where start-up stopped early.
#include <gtest/gtest.h>

#include "game/game.h"
#include "gfx/surface.h"
#include "platform/platform.h"

namespace {

class TimerBarTest : public ::testing::TestWithParam<DisplayMode> {};

TEST_P(TimerBarTest, CoversItsRectangleOnTheScreenWhateverTheLayout) {
    Surface surface(DisplayPropertiesFor(GetParam()));
    ASSERT_EQ(surface.AllocateBuffer(), 1);
    for (int32_t i = 0; i < surface.PixelCount(); ++i) {
        surface.block[i] = 0;
    }
    Game game;
    game.timerBarColour = 0xF800;
    game.crazyTicks = 3;
    game.DrawTimerBar(surface);

    int32_t outside = 0;
    int32_t inside = 0;
    for (int32_t y = 0; y < 220; ++y) {
        for (int32_t x = 0; x < 176; ++x) {
            const bool red = surface.origin[x * surface.xStep + y * surface.yStep] == 0xF800;
            if (x >= 31 && x < 37 && y >= 16 && y <= 27) {
                inside += red ? 1 : 0;
            } else {
                outside += red ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(inside, 6 * 12);
    EXPECT_EQ(outside, 0);
    // Left at the bar's last pixel, its bottom right.
    EXPECT_EQ(surface.writeCursor, surface.origin + (36 * surface.xStep + 27 * surface.yStep));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TimerBarTest,
                         ::testing::Values(DisplayMode::Rgb565, DisplayMode::Rgb555, DisplayMode::Rotated));

TEST(TimerBarTest, ASurfaceWithoutPixelsIsLeftAlone) {
    // A display that is not 16 bits per pixel never gets a block: nothing can be drawn.
    Surface surface(DisplayPropertiesFor(DisplayMode::Bpp8));
    EXPECT_EQ(surface.AllocateBuffer(), 0);
    Game game;
    game.crazyTicks = 36;
    game.DrawTimerBar(surface);
    EXPECT_EQ(surface.writeCursor, nullptr);
}

TEST(GameLifeTest, ShutsDownAndIsDestroyedWithoutASetup) {
    // Start-up stops before the game is set up when the display cannot be opened.
    Game game;
    game.Shutdown();
    game.Shutdown();
    EXPECT_EQ(game.registryKey, nullptr);
    EXPECT_EQ(game.crazyTimer, 0u);
}

}  // namespace
