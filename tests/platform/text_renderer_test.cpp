// Dialog text: the face's measures that every dialog is laid out by, ink kept inside the cell a
// line is drawn in, characters the face lacks, and lines broken to a width.
#include "platform/text_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;

std::vector<uint32_t> PixelsOf(const Canvas& canvas) {
    return {canvas.Pixels(), canvas.Pixels() + static_cast<ptrdiff_t>(canvas.Width()) * canvas.Height()};
}

TEST(TextRendererTest, TheFaceGivesTheHandsetsMeasures) {
    TextRenderer text;
    ASSERT_TRUE(text.Open());
    // Dialog units and line steps come from these: a change moves every control of every dialog.
    EXPECT_EQ(text.LineHeight(), 11);
    EXPECT_EQ(text.Ascent(), 9);
    EXPECT_EQ(text.BaseUnitX(), 6);
    EXPECT_EQ(text.BaseUnitY(), 11);
    // Hinted advances are whole pixels, so a line is as wide as its characters together.
    EXPECT_EQ(text.Width(u"aaaa"), 4 * text.Width(u"a"));
    EXPECT_EQ(text.Width(u""), 0);
    text.Close();
    EXPECT_FALSE(text.IsOpen());
    EXPECT_EQ(text.Width(u"a"), 0) << "a closed face measures nothing";
}

// An opening that waits reads the face at the first call that needs it, and that face measures and
// draws exactly as one opened at once; closed before its first use, it never reads it.
TEST(TextRendererTest, AFaceOpenedWhenUsedIsReadAtItsFirstUse) {
    constexpr uint32_t INK = 0x000000;  // on a new canvas's white
    TextRenderer now;
    ASSERT_TRUE(now.Open());
    const std::u16string line = u"Quit the game?";
    Canvas drawnNow(80, 12);
    now.Draw(drawnNow, 1, 0, line, INK);

    using Use = void (*)(const TextRenderer&, Canvas&);
    const struct {
        const char* first;
        Use use;
    } firsts[] = {
        {"IsOpen", [](const TextRenderer& text, Canvas&) { EXPECT_TRUE(text.IsOpen()); }},
        {"LineHeight", [](const TextRenderer& text, Canvas&) { EXPECT_EQ(text.LineHeight(), 11); }},
        {"BaseUnitX", [](const TextRenderer& text, Canvas&) { EXPECT_EQ(text.BaseUnitX(), 6); }},
        {"Width", [](const TextRenderer& text, Canvas&) { EXPECT_GT(text.Width(u"a"), 0); }},
        {"Draw", [](const TextRenderer& text, Canvas& canvas) { text.Draw(canvas, 1, 0, u"Quit the game?", INK); }},
    };
    for (const auto& each : firsts) {
        SCOPED_TRACE(each.first);
        TextRenderer later;
        later.OpenWhenUsed();
        EXPECT_FALSE(later.Loaded());
        Canvas drawn(80, 12);
        each.use(later, drawn);
        EXPECT_TRUE(later.Loaded());
        EXPECT_EQ(later.Ascent(), now.Ascent());
        EXPECT_EQ(later.BaseUnitY(), now.BaseUnitY());
        EXPECT_EQ(later.Width(line), now.Width(line));
        Canvas again(80, 12);
        later.Draw(again, 1, 0, line, INK);
        EXPECT_EQ(PixelsOf(again), PixelsOf(drawnNow));
        EXPECT_NE(PixelsOf(again), PixelsOf(Canvas(80, 12))) << "the line drew nothing";
    }

    TextRenderer unused;
    unused.OpenWhenUsed();
    unused.Close();
    EXPECT_FALSE(unused.IsOpen());
    EXPECT_FALSE(unused.Loaded());
    EXPECT_EQ(unused.Width(u"a"), 0);
}

TEST(TextRendererTest, InkStaysInTheCellAndStartsAtItsLeftEdge) {
    TextRenderer text;
    ASSERT_TRUE(text.Open());
    // T reaches left of its pen and g below the baseline: the cell holds both.
    for (std::u16string_view line : {u"Tg", u"Good Position", u"(c) Brenholt"}) {
        Canvas canvas(120, 30);
        canvas.Fill(WHITE);
        const int x = 5;
        const int y = 7;
        const int width = text.Draw(canvas, x, y, line, 0x000000);
        EXPECT_EQ(width, text.Width(line));
        int left = canvas.Width();
        int right = -1;
        for (int row = 0; row < canvas.Height(); ++row) {
            for (int column = 0; column < canvas.Width(); ++column) {
                if (canvas.PixelAt(column, row) == WHITE) {
                    continue;
                }
                EXPECT_TRUE(row >= y && row < y + text.BaseUnitY()) << "row " << row;
                left = std::min(left, column);
                right = std::max(right, column);
            }
        }
        EXPECT_EQ(left, x) << "the first ink is at the cell's left edge";
        EXPECT_LT(right, x + width);
    }
}

TEST(TextRendererTest, ACharacterTheFaceLacksStillTakesRoom) {
    TextRenderer text;
    ASSERT_TRUE(text.Open());
    // A private-use character and a lone surrogate (which a damaged name can hold) draw the
    // missing-glyph box rather than vanishing.
    for (const std::u16string& odd : {std::u16string(1, u'\uE000'), std::u16string(1, static_cast<char16_t>(0xD800))}) {
        EXPECT_GT(text.Width(odd), 0);
        EXPECT_EQ(text.Width(u"a" + odd + u"a"), 2 * text.Width(u"a") + text.Width(odd));
    }
}

TEST(TextRendererTest, WrapsAtBreaksThenBetweenWordsThenInsideAWord) {
    TextRenderer text;
    ASSERT_TRUE(text.Open());
    const int word = text.Width(u"Medium");
    const struct {
        std::u16string text;
        int width;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"one\r\ntwo\nthree\rfour", 1000, {u"one", u"two", u"three", u"four"}},
        {u"Medium Medium Medium", 2 * word + text.Width(u" "), {u"Medium Medium", u"Medium"}},
        {u"Medium", word - 1, {u"Mediu", u"m"}},
        {u"", 50, {u""}},
        {u"a\r\n\r\nb", 50, {u"a", u"", u"b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::u16string> lines;
        for (std::u16string_view line : text.Wrap(c.text, c.width)) {
            lines.emplace_back(line);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
