/*
 * Loads a ColourSet from a fake platform's bitmaps and checks what each peg holds after loading,
 * with bitmaps absent, and after release. The bitmaps differ in colour by number, so a peg's first
 * pixel shows its source. Pegs() flattens a set into the order of EXPECTED, and the loops compare
 * the two by index. Load needs the platform instance and a canvas surface, whose pixel format also
 * decides the expected native colour.
 */
#include "game/colour_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/peg_type.h"
#include "gfx/colour.h"
#include "tests/game/rules_test_support.h"

namespace {

using rulesTest::TestPlatform;

// Each peg bitmap of its own colour, made from its number and distinct after packing, so the sprite
// each peg ends up with tells which bitmap it came from.
COLORREF BitmapColour(uint32_t number) {
    // The low five bits of n become the red byte's top five bits, and the green byte starts at 8,
    // so no bitmap is black. For 113, n is 3, giving red 24 and green 8; for 157, n is 47, giving
    // red 120 and green 16.
    const uint32_t n = number - 110;
    return ((n % 32) << 3) | (((n / 32) + 1) << 11);
}

std::vector<TestPlatform::Bitmap> PegBitmaps(const std::vector<uint32_t>& numbers) {
    std::vector<TestPlatform::Bitmap> bitmaps;
    for (uint32_t number : numbers) {
        // Code pegs are 14 by 13 and markers 7 by 7. The numbers 130 and 131 are code pegs
        // although they lie above 119, hence the exception.
        const int32_t size = number >= 119 && number != 130 && number != 131 ? 7 : 14;
        bitmaps.push_back({number, size, size == 7 ? 7 : 13, BitmapColour(number)});
    }
    return bitmaps;
}

struct Expected {
    const char* name;
    uint32_t bitmap;
    int32_t width;
    int32_t height;
    int32_t colourIndex;
};

const Expected EXPECTED[] = {
    {"blue", 115, 14, 13, 0},    {"white", 118, 14, 13, 1},   {"red", 114, 14, 13, 2},    {"yellow", 116, 14, 13, 3},
    {"green", 117, 14, 13, 4},   {"orange", 113, 14, 13, 5},  {"purple", 130, 14, 13, 6}, {"black", 131, 14, 13, 7},
    {"white key", 120, 7, 7, 0}, {"black key", 119, 7, 7, 1}, {"cross", 157, 7, 7, 2},
};

// The order must match EXPECTED: eight code pegs, then white key, black key and cross. The
// pointers are copies, so call this again after Release to see the cleared ones.
std::vector<const PegType*> Pegs(const ColourSet& set) {
    std::vector<const PegType*> pegs(set.codePegs, set.codePegs + 8);
    pegs.push_back(set.whiteKeyPeg);
    pegs.push_back(set.blackKeyPeg);
    pegs.push_back(set.crossMarkerPeg);
    return pegs;
}

TEST(ColourSetTest, EachPegTakesItsOwnBitmapSizeAndColour) {
    TestPlatform platform(PegBitmaps({113, 114, 115, 116, 117, 118, 119, 120, 130, 131, 157}));
    rulesTest::Canvas canvas;
    ColourSet set;
    set.Load(platform.Instance(), canvas.surface);
    EXPECT_EQ(set.colourCount, 8);
    const std::vector<const PegType*> pegs = Pegs(set);
    for (size_t i = 0; i < pegs.size(); ++i) {
        const Expected& e = EXPECTED[i];
        SCOPED_TRACE(e.name);
        ASSERT_NE(pegs[i], nullptr);
        EXPECT_EQ(pegs[i]->width, e.width);
        EXPECT_EQ(pegs[i]->height, e.height);
        EXPECT_EQ(pegs[i]->colourIndex, e.colourIndex);
        ASSERT_NE(pegs[i]->sprite, nullptr);
        ASSERT_NE(pegs[i]->sprite->pixels, nullptr);
        EXPECT_EQ(pegs[i]->sprite->pixels[0], ToNativeColour(canvas.surface, BitmapColour(e.bitmap)));
    }
    set.Release();
    for (const PegType* peg : Pegs(set)) {
        EXPECT_EQ(peg, nullptr);
    }
}

// Missing bitmaps leave pegs that play (their colour index counts) but draw nothing; Release then
// frees exactly what exists (the sanitizer build checks for leaks and double frees).
TEST(ColourSetTest, MissingBitmapsGivePegsWithoutPictures) {
    TestPlatform platform(PegBitmaps({115, 119}));
    rulesTest::Canvas canvas;
    ColourSet set;
    set.Load(platform.Instance(), canvas.surface);
    const std::vector<const PegType*> pegs = Pegs(set);
    for (size_t i = 0; i < pegs.size(); ++i) {
        SCOPED_TRACE(EXPECTED[i].name);
        ASSERT_NE(pegs[i], nullptr);
        EXPECT_EQ(pegs[i]->colourIndex, EXPECTED[i].colourIndex);
        const bool present = EXPECTED[i].bitmap == 115 || EXPECTED[i].bitmap == 119;
        EXPECT_EQ(pegs[i]->sprite != nullptr, present);
    }
    // Peg 1 is white, whose bitmap 118 was not supplied.
    set.codePegs[1]->Draw(canvas.surface, 0, 0);
    EXPECT_EQ(canvas.CountDrawn(), 0);
    set.Release();
    set.Release();
}

TEST(ColourSetTest, ReleaseWithoutLoadAndASecondLoadAreSafe) {
    TestPlatform platform(PegBitmaps({113}));
    rulesTest::Canvas canvas;
    ColourSet unused;
    unused.Release();
    EXPECT_EQ(unused.colourCount, 0);

    ColourSet set;
    set.Load(platform.Instance(), canvas.surface);
    set.Load(platform.Instance(), canvas.surface);  // replaces the first load, nothing leaks
    // Peg 5 is orange, which uses 113, the one bitmap supplied here.
    EXPECT_NE(set.codePegs[5]->sprite, nullptr);
}

}  // namespace
