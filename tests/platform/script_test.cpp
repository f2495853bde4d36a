// Script lines as a bug report writes them: every command with its arguments, comments, blank
// lines, and the lines that are not commands with the reason given.
#include "platform/host/headless/script.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = ScriptCommand::Kind;

// One line and the whole command it must give. Fields that a command does not use are expected at
// their resting values: key 0, count 1, ms 0 and empty texts. So a row also shows that reading,
// say, a wait does not write into the key or the file.
struct GoodLine {
    std::string line;
    Kind kind;
    UINT key;
    int count;
    uint32_t ms;
    std::string file;
    std::u16string text;
};

// Blanks before and between the words, a trailing # comment and a final carriage return are
// dropped: "  key ACTION   2  # twice" gives VK_RETURN twice, and "key 9 10\r" gives ten. A type
// line goes by another rule: one blank or tab after the word is the separator and the rest is
// text, so "type  two" keeps its second space.
TEST(ScriptTest, ReadsEveryCommand) {
    const GoodLine cases[] = {
        {"key UP", Kind::Key, VK_UP, 1, 0, "", u""},
        {"key DOWN 3", Kind::Key, VK_DOWN, 3, 0, "", u""},
        {"  key ACTION   2  # twice", Kind::Key, VK_RETURN, 2, 0, "", u""},
        {"key SOFT1", Kind::Key, VK_F1, 1, 0, "", u""},
        {"key SOFT2", Kind::Key, VK_F2, 1, 0, "", u""},
        {"key BACK", Kind::Key, VK_ESCAPE, 1, 0, "", u""},
        {"key STAR", Kind::Key, VK_F8, 1, 0, "", u""},
        {"key POUND", Kind::Key, VK_F9, 1, 0, "", u""},
        {"key LEFT", Kind::Key, VK_LEFT, 1, 0, "", u""},
        {"key RIGHT", Kind::Key, VK_RIGHT, 1, 0, "", u""},
        {"key 0", Kind::Key, '0', 1, 0, "", u""},
        {"key 9 10\r", Kind::Key, '9', 10, 0, "", u""},
        {"wait 3243", Kind::Wait, 0, 1, 3243, "", u""},
        {"wait 0", Kind::Wait, 0, 1, 0, "", u""},
        {"shot out/first.png", Kind::Shot, 0, 1, 0, "out/first.png", u""},
        {"focus out", Kind::FocusOut, 0, 1, 0, "", u""},
        {"focus in", Kind::FocusIn, 0, 1, 0, "", u""},
        {"close", Kind::Close, 0, 1, 0, "", u""},
        // The rest of the line is typed as it stands, spaces and # included.
        {"type Ann # 1", Kind::Type, 0, 1, 0, "", u"Ann # 1"},
        {"type  two", Kind::Type, 0, 1, 0, "", u" two"},
        {"type", Kind::Type, 0, 1, 0, "", u""},
        {"type\tBo", Kind::Type, 0, 1, 0, "", u"Bo"},
        {"type \xC3\xA9t\xC3\xA9", Kind::Type, 0, 1, 0, "", u"\u00E9t\u00E9"},
    };
    for (const GoodLine& c : cases) {
        // A new command for each line, so a field left unset by this line cannot pass with the
        // value of the line before.
        ScriptCommand command;
        std::string error;
        // A refused line leaves nothing worth comparing, so the test stops here and prints the
        // parser's own reason.
        ASSERT_EQ(ParseScriptLine(c.line, command, error), ScriptLine::Command) << c.line << ": " << error;
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.key, c.key) << c.line;
        EXPECT_EQ(command.count, c.count) << c.line;
        EXPECT_EQ(command.ms, c.ms) << c.line;
        EXPECT_EQ(command.file, c.file) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
    }
}

// A tap has one point, so x1 and y1 stay 0; its optional third number goes to ms, as in "tap 12 34
// 600", which gives 600. A drag fills both points and leaves ms at 0. The rows with 175 and 219
// use the last column and row, the largest values accepted.
TEST(ScriptTest, ReadsTapsAndDragsWithTheirPoints) {
    struct PointerLine {
        std::string line;
        Kind kind;
        int x0, y0, x1, y1;
        uint32_t ms;
    };
    const PointerLine cases[] = {
        {"tap 0 0", Kind::Tap, 0, 0, 0, 0, 0},
        {"tap 175 219", Kind::Tap, 175, 219, 0, 0, 0},
        {" tap 12 34 600 # held", Kind::Tap, 12, 34, 0, 0, 600},
        {"drag 80 150 80 60", Kind::Drag, 80, 150, 80, 60, 0},
        {"drag 175 219 0 0\r", Kind::Drag, 175, 219, 0, 0, 0},
    };
    for (const PointerLine& c : cases) {
        ScriptCommand command;
        std::string error;
        ASSERT_EQ(ParseScriptLine(c.line, command, error), ScriptLine::Command) << c.line << ": " << error;
        EXPECT_EQ(command.kind, c.kind) << c.line;
        // The four numbers are compared as one list, so a swapped pair shows whole in the failure
        // message.
        EXPECT_EQ((std::vector<int>{command.x0, command.y0, command.x1, command.y1}),
                  (std::vector<int>{c.x0, c.y0, c.x1, c.y1}))
            << c.line;
        EXPECT_EQ(command.ms, c.ms) << c.line;
    }
}

// Vertical tab and form feed count as blanks just as space, tab and carriage return do, also in
// front of a #. Blank is an answer of its own, so a caller can pass over such a line without
// taking it for a command or an error.
TEST(ScriptTest, SkipsBlankAndCommentLines) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented", "\r", "\v", "\f \v", "\v# a comment"}) {
        ScriptCommand command;
        std::string error;
        EXPECT_EQ(ParseScriptLine(line, command, error), ScriptLine::Blank) << '"' << line << '"';
    }
}

// Command and key names are matched by case, so "KEY UP" and "key up" both fail, the first at the
// command and the second at the key. Digit keys are single: "key 10" is an unknown key, not key 1
// and a count of 0. Numbers must be whole and must fit: 99999999999 is past what 32 bits hold and
// is refused rather than wrapped.
TEST(ScriptTest, RefusesLinesThatAreNotCommands) {
    struct BadLine {
        std::string line;
        std::string reason;  // a part of the error text
    };
    const BadLine cases[] = {
        {"press UP", "unknown command 'press'"},
        {"KEY UP", "unknown command 'KEY'"},
        {"key", "key NAME [N]"},
        {"key up", "unknown key 'up'"},
        {"key F1", "unknown key 'F1'"},
        {"key 10", "unknown key '10'"},
        {"key UP 0", "key count"},
        {"key UP -1", "key count"},
        {"key UP two", "key count"},
        {"key UP 2 3", "key NAME [N]"},
        {"wait", "wait wants milliseconds"},
        {"wait -5", "wait wants milliseconds"},
        {"wait 1.5", "wait wants milliseconds"},
        {"wait 99999999999", "wait wants milliseconds"},
        {"shot", "shot wants one file name"},
        {"shot a.png b.png", "shot wants one file name"},
        {"focus", "focus wants 'out' or 'in'"},
        {"focus away", "focus wants 'out' or 'in'"},
        {"close now", "close takes nothing"},
        {"typed hello", "unknown command 'typed'"},
        // Points lie on the 176 x 220 screen, in whole pixels.
        {"tap", "tap X Y [MS]"},
        {"tap 10", "tap X Y [MS]"},
        {"tap 1 2 3 4", "tap X Y [MS]"},
        {"tap 176 10", "x must be a whole number from 0 to 175, not '176'"},
        {"tap 10 220", "y must be a whole number from 0 to 219, not '220'"},
        {"tap -1 10", "x must be"},
        {"tap 10 1.5", "y must be"},
        {"tap ten 10", "x must be"},
        {"tap 10 10 -5", "tap hold"},
        {"tap 10 10 99999999999", "tap hold"},
        {"drag 1 2 3", "drag X0 Y0 X1 Y1"},
        {"drag 1 2 3 4 5", "drag X0 Y0 X1 Y1"},
        {"drag 0 0 176 0", "x must be"},
        {"drag 0 300 0 0", "y must be"},
    };
    for (const BadLine& c : cases) {
        ScriptCommand command;
        std::string error;
        EXPECT_EQ(ParseScriptLine(c.line, command, error), ScriptLine::Bad) << c.line;
        // Only a part of the message is looked for, so its wording around that part may change
        // without touching these rows.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    }
}

}  // namespace
