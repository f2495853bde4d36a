// The digit glyphs, their colours and clipping, and numbers laid out from formatted text.
#include "gfx/digit_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace {

constexpr uint16_t PAPER = 0x1234;

class DigitFont : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(surface.AllocateBuffer(), 1);
        Clear(surface);
    }
    static void Clear(Surface& s) { std::fill(s.block, s.block + s.PixelCount(), PAPER); }
    static uint16_t At(const Surface& s, int x, int y) { return s.origin[x * s.xStep + y * s.yStep]; }
    static int Inked(const Surface& s) {
        return static_cast<int>(s.PixelCount() - std::count(s.block, s.block + s.PixelCount(), PAPER));
    }
    static bool Same(const Surface& a, const Surface& b) {
        return std::memcmp(a.block, b.block, a.PixelCount() * sizeof(uint16_t)) == 0;
    }

    Surface surface{GXDisplayProperties{176, 220, 2, 352, 16, kfDirect565}};
};

TEST_F(DigitFont, GlyphsSetTheirPixelsInsideTheirCellOnly) {
    const int pixelsSet[10] = {10, 8, 11, 9, 12, 9, 10, 9, 10, 10};
    for (uint32_t digit = 0; digit < 10; ++digit) {
        Clear(surface);
        DrawDigit(digit, surface, 20, 30, 0x00FFFFFF);
        EXPECT_EQ(Inked(surface), pixelsSet[digit]) << digit;
        int insideCell = 0;
        int leftColumn = 0;
        for (int dy = 0; dy < 5; ++dy) {
            for (int dx = 0; dx < 5; ++dx) {
                if (At(surface, 20 + dx, 30 + dy) != PAPER) {
                    ++insideCell;
                    leftColumn += dx == 0 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(insideCell, pixelsSet[digit]) << digit;
        // Only the 4 reaches into the first column, so neighbouring glyphs never touch.
        EXPECT_EQ(leftColumn > 0, digit == 4) << digit;
    }
    // Two pixels that tell similar glyphs apart.
    Clear(surface);
    DrawDigit(2, surface, 0, 0, 0);
    EXPECT_EQ(At(surface, 4, 3), 0);
    Clear(surface);
    DrawDigit(7, surface, 0, 0, 0);
    EXPECT_EQ(At(surface, 1, 1), 0);
}

// Whole inside, touching the far corner, or cut at an edge, a glyph sets the same screen pixels
// in every frame-buffer layout as in the usual one.
TEST_F(DigitFont, GlyphsShowTheSameInEveryLayoutWholeOrCut) {
    const GXDisplayProperties layouts[] = {
        {176, 220, -440, 2, 16, kfDirect565},
        {176, 220, 2, -352, 16, kfDirect565},
    };
    const int places[][2] = {{20, 30}, {0, 0}, {171, 215}, {173, 217}, {-2, -3}, {174, 0}};
    for (const GXDisplayProperties& layout : layouts) {
        Surface turned(layout);
        ASSERT_EQ(turned.AllocateBuffer(), 1);
        for (uint32_t digit = 0; digit < 10; ++digit) {
            for (const auto& place : places) {
                Clear(surface);
                Clear(turned);
                DrawDigit(digit, surface, place[0], place[1], 0x00FFFFFF);
                DrawDigit(digit, turned, place[0], place[1], 0x00FFFFFF);
                int differing = 0;
                for (int y = 0; y < 220; ++y) {
                    for (int x = 0; x < 176; ++x) {
                        differing += At(surface, x, y) != At(turned, x, y) ? 1 : 0;
                    }
                }
                EXPECT_EQ(differing, 0) << "digit " << digit << " at " << place[0] << "," << place[1] << ", pitches "
                                        << layout.cbxPitch << "/" << layout.cbyPitch;
                EXPECT_EQ(Inked(turned), Inked(surface));
            }
        }
    }
}

TEST_F(DigitFont, ColoursAreConvertedForTheSurface) {
    DrawDigit(8, surface, 0, 0, 0x00FFFFFF);
    DrawDigit(8, surface, 10, 0, 0x00000000);
    EXPECT_EQ(At(surface, 2, 0), 0xFFDF);
    EXPECT_EQ(At(surface, 12, 0), 0x0000);
}

TEST_F(DigitFont, DigitsAboveNineDrawNothing) {
    for (uint32_t digit : {10u, 11u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        DrawDigit(digit, surface, 50, 50, 0);
    }
    EXPECT_EQ(Inked(surface), 0);
}

TEST_F(DigitFont, GlyphAtTheRightEdgeShowsOnlyTheColumnsThatFit) {
    // The 4 uses all five columns; two pixels from the edge only columns 0 and 1 remain.
    Surface reference{surface.props};
    ASSERT_EQ(reference.AllocateBuffer(), 1);
    Clear(reference);
    DrawDigit(4, reference, 0, 10, 0);
    DrawDigit(4, surface, 174, 10, 0);
    int shown = 0;
    for (int dy = 0; dy < 5; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(At(surface, 174 + dx, 10 + dy), At(reference, dx, 10 + dy));
            shown += At(reference, dx, 10 + dy) != PAPER ? 1 : 0;
        }
    }
    EXPECT_EQ(Inked(surface), shown);
    EXPECT_GT(shown, 0);
}

// A number is its formatted text drawn glyph by glyph, 6 pixels apart: the same picture as the
// digits drawn one by one at those places.
TEST_F(DigitFont, NumbersAreLaidOutFromTheirFormattedText) {
    struct Case {
        uint32_t number;
        const WCHAR* format;
        int32_t x;
        const char* digits;
    };
    const Case cases[] = {
        {0, u"%06u", 120, "000000"},
        {1234567, u"%06u", 120, "1234567"},  // the field widens; the seventh glyph starts at 156
        {42, u"%04u", 79, "0042"},
        {31, u"%05u", 73, "00031"},
        {4294967295u, u"%06u", 0, "4294967295"},  // a score beyond nine digits is drawn whole
        {1000000000u, u"%06u", 100, "1000000000"},
    };
    for (const Case& c : cases) {
        Surface expected{surface.props};
        ASSERT_EQ(expected.AllocateBuffer(), 1);
        Clear(expected);
        Clear(surface);
        for (int i = 0; c.digits[i] != 0; ++i) {
            DrawDigit(static_cast<uint32_t>(c.digits[i] - '0'), expected, c.x + 6 * i, 20, 0x00FFFFFF);
        }
        DrawNumber(c.number, surface, c.x, 20, 0x00FFFFFF, c.format);
        EXPECT_TRUE(Same(surface, expected)) << c.digits;
        EXPECT_GT(Inked(surface), 0);
    }
}

}  // namespace
