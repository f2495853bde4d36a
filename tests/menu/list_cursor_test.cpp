// The cursor's moves over columns growing either way, its reset, and where it is drawn.
#include "menu/list_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace {

enum class Move { Up, Down, UpByIndex, DownByIndex };

// One move in a column of `count` items, from index `from` to index `to`. With `upward` 0, index 0
// is the top line and indexes grow down the screen; with 1, index 0 is the bottom line and they
// grow up.
struct MoveCase {
    const char* name;
    int32_t upward;
    int32_t count;
    int32_t from;
    Move move;
    int32_t to;
};

const MoveCase MOVES[] = {
    {"menu: down from the bottom line wraps to the top", 0, 6, 5, Move::Down, 0},
    {"menu: up from the top line wraps to the bottom", 0, 6, 0, Move::Up, 5},
    {"menu: down is the next line", 0, 6, 2, Move::Down, 3},
    {"menu: up is the previous line", 0, 6, 2, Move::Up, 1},
    {"palette: up from the top colour wraps to the bottom one", 1, 8, 7, Move::Up, 0},
    {"palette: down from the bottom colour wraps to the top one", 1, 8, 0, Move::Down, 7},
    {"palette: up is the next index", 1, 8, 3, Move::Up, 4},
    {"palette: down is the previous index", 1, 8, 3, Move::Down, 2},
    {"by index, up is index + 1 in a menu too", 0, 6, 2, Move::UpByIndex, 3},
    {"by index, down is index - 1 in a menu too", 0, 6, 2, Move::DownByIndex, 1},
    {"by index, up wraps", 0, 6, 5, Move::UpByIndex, 0},
    {"by index, down wraps", 1, 8, 0, Move::DownByIndex, 7},
    {"one item: up", 0, 1, 0, Move::Up, 0},
    {"one item: down", 0, 1, 0, Move::Down, 0},
    {"one item, upward: up", 1, 1, 0, Move::Up, 0},
    {"one item, upward: down", 1, 1, 0, Move::Down, 0},
    {"no items: nowhere to go", 0, 0, 0, Move::Down, 0},
    {"no items, upward: nowhere to go", 1, 0, 0, Move::Up, 0},
};

TEST(ListCursor, MovesWrapBothWays) {
    for (const MoveCase& c : MOVES) {
        ListCursor cursor(nullptr, 8, 8);
        cursor.Place(10, 100, 17, c.count, c.upward);
        // Place sets the index back to 0, so the starting index has to be written after it.
        cursor.index = c.from;
        // Argument 0 moves as seen on the screen, so the column's direction decides whether the
        // index rises or falls; argument 1 goes by index alone. From 2 in a menu, MoveUp(0) gives
        // 1 but MoveUp(1) gives 3.
        switch (c.move) {
            case Move::Up:
                cursor.MoveUp(0);
                break;
            case Move::Down:
                cursor.MoveDown(0);
                break;
            case Move::UpByIndex:
                cursor.MoveUp(1);
                break;
            case Move::DownByIndex:
                cursor.MoveDown(1);
                break;
        }
        EXPECT_EQ(cursor.index, c.to) << c.name;
    }
}

TEST(ListCursor, AWholeTurnVisitsEveryItemOnce) {
    for (int32_t upward : {0, 1}) {
        ListCursor cursor(nullptr, 8, 8);
        cursor.Place(0, 0, 20, 7, upward);
        std::vector<int32_t> seen;
        // Seven moves among seven items end where they began. The indexes come as 1 to 6 and then
        // 0 in a downward column, and as 6 down to 0 in an upward one, hence the sort before
        // comparing.
        for (int i = 0; i < 7; ++i) {
            cursor.MoveDown(0);
            seen.push_back(cursor.index);
        }
        EXPECT_EQ(cursor.index, 0);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    }
}

TEST(ListCursor, PlaceAndResetReturnToTheFirstItem) {
    ListCursor cursor(nullptr, 8, 8);
    cursor.Place(159, 168, 17, 6, 1);
    // The cases share one cursor and run in order, so an expected count may come from an earlier
    // case: the second -1 keeps the 7 set just before it.
    struct Case {
        int32_t argument;
        int32_t count;
    };
    // Only a positive count replaces the old one.
    for (Case c : {Case{-1, 6}, Case{0, 6}, Case{7, 7}, Case{-1, 7}, Case{8, 8}}) {
        cursor.index = 4;
        cursor.Reset(c.argument);
        EXPECT_EQ(cursor.index, 0) << c.argument;
        EXPECT_EQ(cursor.count, c.count) << c.argument;
    }
    cursor.index = 3;
    cursor.Place(40, 80, 20, 6, 0);
    EXPECT_EQ(cursor.index, 0);
}

// Item 3 of the palette cursor is 51 pixels above item 0; item 3 of a menu cursor 60 below.
TEST(ListCursor, DrawsOverItsItemLeavingKeyPixelsOut) {
    // The key colour is a global that outlives this test, so the value found here is kept for
    // putting back.
    const uint16_t previousKey = nativeKeyColour;
    nativeKeyColour = 0xF9D8;
    // Three pixels by two, row by row, with one key pixel. No pixel is 0, because 0 is how the
    // scan below recognises untouched background.
    std::vector<uint16_t> pixels = {0x0101, 0xF9D8, 0x0303, 0x0404, 0x0505, 0x0606};
    Sprite ball{pixels.data(), 3, 2};
    struct Case {
        int32_t x, y, upward, index;
        int expectedX, expectedY;
    };
    // The expected top edge is y minus or plus index times step: 168 - 3 * 17 = 117 upward, 80 + 3
    // * 20 = 140 downward.
    for (Case c : {Case{159, 168, 1, 3, 159, 117}, Case{40, 80, 0, 3, 40, 140}, Case{40, 80, 0, 0, 40, 80}}) {
        Surface surface(GXDisplayProperties{176, 220, 2, 352, 16, kfDirect565});
        ASSERT_EQ(surface.AllocateBuffer(), 1);
        ListCursor cursor(&ball, 3, 2);
        cursor.Place(c.x, c.y, c.upward != 0 ? 17 : 20, 8, c.upward);
        cursor.index = c.index;
        cursor.Draw(surface);
        int inked = 0;
        for (int y = 0; y < 220; ++y) {
            for (int x = 0; x < 176; ++x) {
                // A row takes 352 bytes, which is 176 pixels of two bytes, so the index counts
                // pixels and not bytes.
                const uint16_t p = surface.origin[x + 176 * y];
                if (p == 0) {
                    continue;
                }
                ++inked;
                const int dx = x - c.expectedX;
                const int dy = y - c.expectedY;
                // This has to stop the test and not just report, since dx and dy index the
                // sprite's pixels on the next line.
                ASSERT_TRUE(dx >= 0 && dx < 3 && dy >= 0 && dy < 2) << x << "," << y;
                EXPECT_EQ(p, pixels[dy * 3 + dx]);
            }
        }
        // The scan skips zeros and so cannot notice a pixel that was not drawn; the total does.
        // Six pixels less the key one leave five.
        EXPECT_EQ(inked, 5);
    }
    nativeKeyColour = previousKey;
}

}  // namespace
