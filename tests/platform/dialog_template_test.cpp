// Reading dialog templates and soft-key bar data: what the resource files hold reaches the dialog
// whole, and anything malformed is refused rather than half read.
#include "platform/dialog_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/embedded_resources.h"
#include "platform/soft_key_bar.h"

namespace {

// One template gathers the awkward inputs: both LF and CRLF line ends, a blank line, a comment
// after numbers, and a caption whose escaped quotes and # must survive as text.
TEST(DialogTemplateTest, ReadsEveryStatementAndControl) {
    const std::string text =
        "# a comment line\n"
        "DIALOG 104\r\n"
        "SIZE 98 191   # dialog units\n"
        "STYLE 0x80E008C0\n"
        "EXSTYLE 0x80000000\n"
        "CAPTION \"He said \\\"hi\\\" # not a comment\"\n"
        "FONT 9 \"Nina\"\n"
        "\n"
        "CONTROL ICON -1 55 10 20 20 0x50000003 133\n"
        "CONTROL LTEXT 7 4 1 52 8 0x50000080 \"Caf\xC3\xA9 & co\"\n"
        "CONTROL EDIT 1048 2 60 110 50 0x50000804 \"a\\r\\nb\"\n";
    DialogTemplate t;
    std::string error;
    // ASSERT stops the test here on failure, so the field checks below never run on a template
    // that was refused.
    ASSERT_TRUE(ParseDialogTemplate(text, t, error)) << error;
    EXPECT_EQ(t.number, 104u);
    EXPECT_EQ(t.width, 98);
    EXPECT_EQ(t.height, 191);
    EXPECT_EQ(t.style, 0x80E008C0u);
    // The top bit is set, so this value fits an unsigned 32-bit number but not a signed one.
    EXPECT_EQ(t.exStyle, 0x80000000u);
    EXPECT_EQ(t.caption, u"He said \"hi\" # not a comment");
    EXPECT_EQ(t.fontPoints, 9);
    EXPECT_EQ(t.fontName, u"Nina");
    // The indexing below relies on this count, so a shorter list has to end the test.
    ASSERT_EQ(t.controls.size(), 3u);
    EXPECT_EQ(t.controls[0].kind, ControlKind::Icon);
    EXPECT_EQ(t.controls[0].id, -1);
    // A picture control ends in a resource number where the text and edit controls end in quoted
    // text.
    EXPECT_EQ(t.controls[0].resource, 133u);
    EXPECT_EQ(t.controls[1].kind, ControlKind::Text);
    // The file text is UTF-8 and the result UTF-16: the two bytes C3 A9 become the single unit
    // U+00E9.
    EXPECT_EQ(t.controls[1].text, u"Caf\u00E9 & co");
    EXPECT_EQ(t.controls[1].x, 4);
    EXPECT_EQ(t.controls[1].height, 8);
    EXPECT_EQ(t.controls[2].kind, ControlKind::Edit);
    EXPECT_EQ(t.controls[2].style, 0x50000804u);
    // The template holds a backslash and a letter for these two characters; the reader turns them
    // into a real carriage return and line feed.
    EXPECT_EQ(t.controls[2].text, u"a\r\nb");
}

TEST(DialogTemplateTest, RefusesMalformedTemplates) {
    // Cases built on this prefix already have their number and size, which leaves the appended
    // line as the reason for refusal.
    const std::string head = "DIALOG 1\nSIZE 10 10\n";
    // Numbers must be read to their end and fit: 0x80zz may not pass as 0x80, and 0x1FFFFFFFF
    // needs 33 bits.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no size", "DIALOG 1\n"},
        {"statement before DIALOG", "SIZE 10 10\nDIALOG 1\n"},
        {"two dialogs", head + "DIALOG 2\n"},
        {"unknown statement", head + "BUTTON 1\n"},
        {"unclosed text", head + "CAPTION \"Help\n"},
        {"caption not quoted", head + "CAPTION Help\n"},
        {"number with junk", head + "STYLE 0x80zz\n"},
        {"number too large", head + "STYLE 0x1FFFFFFFF\n"},
        {"unknown control", head + "CONTROL BUTTON 1 0 0 5 5 0 \"x\"\n"},
        {"control short", head + "CONTROL LTEXT 1 0 0 5 5 0\n"},
        {"negative size", head + "CONTROL LTEXT 1 0 0 -5 5 0 \"x\"\n"},
        {"picture without number", head + "CONTROL ICON 1 0 0 5 5 3 \"x\"\n"},
        {"picture number 0", head + "CONTROL BITMAP 1 0 0 5 5 14 0\n"},
        {"text without quotes", head + "CONTROL LTEXT 1 0 0 5 5 0 133\n"},
    };
    for (const auto& c : cases) {
        // A fresh error string per case keeps an earlier message from satisfying the check that
        // this refusal explains itself.
        DialogTemplate t;
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(c.text, t, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(DialogTemplateTest, EveryCompiledInTemplateReads) {
    int read = 0;
    for (const EmbeddedResource& resource : EmbeddedResources()) {
        if (std::string(resource.kind) != "dialog") {
            continue;
        }
        DialogTemplate t;
        std::string error;
        // The explicit size means the resource bytes need no terminating zero.
        const std::string text(reinterpret_cast<const char*>(resource.data), resource.size);
        EXPECT_TRUE(ParseDialogTemplate(text, t, error)) << resource.fileName << ": " << error;
        // The number written in the template text must agree with the one the resource is listed
        // under.
        EXPECT_EQ(t.number, resource.number) << resource.fileName;
        ++read;
    }
    // Without this count the test would pass even if the loop found no dialogs; it has to change
    // when a dialog is added or removed.
    EXPECT_EQ(read, 5);
}

// Lays words out low byte first, as the bar data stores them: 0xFFFE becomes FE FF.
std::vector<BYTE> Words(const std::vector<WORD>& words) {
    std::vector<BYTE> bytes;
    for (WORD w : words) {
        bytes.push_back(static_cast<BYTE>(w & 0xFF));
        bytes.push_back(static_cast<BYTE>(w >> 8));
    }
    return bytes;
}

TEST(SoftKeyBarTest, ReadsButtonsInOrder) {
    // Two header words, the bar number and button count, precede seven words per button, from
    // 0xFFFE to 0xFFFF: 2 + 2 * 7 = 16 words.
    const std::vector<BYTE> data =
        Words({151, 2, 0xFFFE, 40032, 4, 0x10, 40042, 0, 0xFFFF, 0xFFFE, 40045, 0, 0x10, 40047, 0, 0xFFFF});
    SoftKeyBar bar;
    ASSERT_TRUE(ParseMenuBarData(data.data(), data.size(), bar));
    EXPECT_EQ(bar.number, 151u);
    ASSERT_EQ(bar.buttons.size(), 2u);
    EXPECT_EQ(bar.buttons[0].command, 40032u);
    EXPECT_EQ(bar.buttons[0].labelString, 40042u);
    // The state is the third word of a button's record, 4 here and 0 for the second button.
    EXPECT_EQ(bar.buttons[0].state, TBSTATE_ENABLED);
    EXPECT_EQ(bar.buttons[1].command, 40045u);
    EXPECT_EQ(bar.buttons[1].state, 0);
}

TEST(SoftKeyBarTest, RefusesDataThatDoesNotMatchItsCount) {
    // A count of 1 calls for 2 + 7 = 9 words, or 18 bytes; the cases below supply 0, 4, 16, 20 and
    // 19.
    const std::vector<WORD> one = {153, 1, 0xFFFE, 40032, 4, 0x10, 60003, 0, 0xFFFF};
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"nothing", {}},
        {"header only, count 1", Words({153, 1})},
        {"a word short", Words(std::vector<WORD>(one.begin(), one.end() - 1))},
        {"a word too many", Words([&] {
             std::vector<WORD> w = one;
             w.push_back(0);
             return w;
         }())},
        {"odd byte count",
         [&] {
             // Halving 19 bytes rounds down to the expected 9 words, so this case catches a length
             // check made only in whole words.
             std::vector<BYTE> b = Words(one);
             b.push_back(0);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SoftKeyBar bar;
        EXPECT_FALSE(ParseMenuBarData(c.bytes.data(), c.bytes.size(), bar)) << c.what;
    }
    // The unaltered data must still be accepted, which shows that the refusals above come from the
    // changed length.
    SoftKeyBar bar;
    const std::vector<BYTE> good = Words(one);
    EXPECT_TRUE(ParseMenuBarData(good.data(), good.size(), bar));
}

}  // namespace
