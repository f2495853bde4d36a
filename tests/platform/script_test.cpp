// Script lines as a bug report writes them: every command with its arguments, comments, blank
// lines, and the lines that are not commands with the reason given.
#include "platform/host/headless/script.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptCommand::Kind;

struct GoodLine {
    std::string line;
    Kind kind;
    UINT key;
    int count;
    uint32_t ms;
    std::string file;
    std::u16string text;
};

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
        ScriptCommand command;
        std::string error;
        ASSERT_EQ(ParseScriptLine(c.line, command, error), ScriptLine::Command) << c.line << ": " << error;
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.key, c.key) << c.line;
        EXPECT_EQ(command.count, c.count) << c.line;
        EXPECT_EQ(command.ms, c.ms) << c.line;
        EXPECT_EQ(command.file, c.file) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
    }
}

TEST(ScriptTest, SkipsBlankAndCommentLines) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented", "\r", "\v", "\f \v", "\v# a comment"}) {
        ScriptCommand command;
        std::string error;
        EXPECT_EQ(ParseScriptLine(line, command, error), ScriptLine::Blank) << '"' << line << '"';
    }
}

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
    };
    for (const BadLine& c : cases) {
        ScriptCommand command;
        std::string error;
        EXPECT_EQ(ParseScriptLine(c.line, command, error), ScriptLine::Bad) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    }
}

}  // namespace
