// Dialog text: the face's measures that every dialog is laid out by, ink kept inside the cell a
// line is drawn in, characters the face lacks, and lines broken to a width.
#include "platform/text_renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

#if defined(COLVANTA_DIALOG_FONT_PART)
// The part of the font the browser's program carries takes the whole font the first time a text
// needs a character the part lacks, and from then on draws as the whole font does; the glyphs it
// drew before stay alike.
std::vector<uint8_t> FileBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(TextRendererTest, APartOfTheFaceTakesTheWholeFaceForACharacterItLacks) {
    constexpr uint32_t INK = 0x000000;
    const std::vector<uint8_t> part = FileBytes(COLVANTA_DIALOG_FONT_PART);
    const std::vector<uint8_t> whole = FileBytes(COLVANTA_DIALOG_FONT_WHOLE);
    ASSERT_FALSE(part.empty());
    ASSERT_LT(part.size(), whole.size() / 4) << "the part is not much of a part";
    TextRenderer reference;
    ASSERT_TRUE(reference.Open());
    const struct {
        const char16_t* text;
        bool needsWhole;
    } cases[] = {
        {u"Quit the game?", false},
        {u"Zo\u00EB \u00C5ngstr\u00F6m", false},    // Latin-1
        {u"\u0141ukasz Dvo\u0159\u00E1k", false},   // Latin Extended-A
        {u"\u03A9\u03BC\u03AD\u03B3\u03B1", true},  // Greek
        {u"\u0418\u0432\u0430\u043D", true},        // Cyrillic
        {u"Ada \u05D0", true},                      // Latin drawn from the part, then Hebrew
    };
    for (const auto& each : cases) {
        const std::u16string line = each.text;
        SCOPED_TRACE(std::string(line.begin(), line.end()));
        TextRenderer text;
        int asked = 0;
        text.SetFullerFace([&](std::vector<uint8_t>& bytes) {
            ++asked;
            bytes = whole;
            return true;
        });
        ASSERT_TRUE(text.OpenFrom(part.data(), part.size()));
        EXPECT_EQ(text.LineHeight(), reference.LineHeight());
        EXPECT_EQ(text.BaseUnitX(), reference.BaseUnitX());
        for (int time = 0; time < 2; ++time) {
            Canvas drawn(120, 12);
            Canvas expected(120, 12);
            EXPECT_EQ(text.Draw(drawn, 1, 0, line, INK), reference.Draw(expected, 1, 0, line, INK));
            EXPECT_EQ(PixelsOf(drawn), PixelsOf(expected));
        }
        EXPECT_EQ(asked, each.needsWhole ? 1 : 0) << "asked once, and only when needed";
        EXPECT_EQ(text.UsesFullerFace(), each.needsWhole);
    }
}

// Without the whole face (none to be had, or bytes that are no font) the part draws its box for
// what it lacks and goes on drawing what it has; the source is asked once only.
TEST(TextRendererTest, AWholeFaceThatCannotBeHadLeavesThePartsBoxAndIsAskedOnce) {
    constexpr uint32_t INK = 0x000000;
    const std::vector<uint8_t> part = FileBytes(COLVANTA_DIALOG_FONT_PART);
    ASSERT_FALSE(part.empty());
    const std::u16string greek = u"\u03A9\u03BC\u03AD\u03B3\u03B1";
    TextRenderer alone;
    ASSERT_TRUE(alone.OpenFrom(part.data(), part.size()));
    Canvas boxes(120, 12);
    alone.Draw(boxes, 1, 0, greek, INK);
    TextRenderer reference;
    ASSERT_TRUE(reference.Open());
    Canvas letters(120, 12);
    reference.Draw(letters, 1, 0, greek, INK);
    ASSERT_NE(PixelsOf(boxes), PixelsOf(letters)) << "the part has these letters";

    const struct {
        const char* name;
        bool gives;
        std::vector<uint8_t> bytes;
    } sources[] = {
        {"none to be had", false, {}},
        {"not a font", true, std::vector<uint8_t>(4096, 0x5A)},
        {"empty", true, {}},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        TextRenderer text;
        int asked = 0;
        text.SetFullerFace([&](std::vector<uint8_t>& bytes) {
            ++asked;
            bytes = source.bytes;
            return source.gives;
        });
        ASSERT_TRUE(text.OpenFrom(part.data(), part.size()));
        for (int time = 0; time < 2; ++time) {
            Canvas drawn(120, 12);
            text.Draw(drawn, 1, 0, greek, INK);
            EXPECT_EQ(PixelsOf(drawn), PixelsOf(boxes));
        }
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(text.UsesFullerFace());
        EXPECT_EQ(text.Width(u"Quit the game?"), reference.Width(u"Quit the game?"));
    }
}
#endif
