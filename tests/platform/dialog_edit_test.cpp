// The name field's editing: typing over a selection, the length limit, Back, the caret keys, and
// characters outside the basic plane, which must never be cut in half.
#include <gtest/gtest.h>

#include <string>

#include "platform/edit_text.h"

namespace {

// Keys as a short script: a letter types itself, '<' and '>' move the caret, '#' is Back.
void Play(EditText& edit, const std::u16string& keys) {
    for (char16_t k : keys) {
        if (k == u'<') {
            edit.MoveLeft();
        } else if (k == u'>') {
            edit.MoveRight();
        } else if (k == u'#') {
            edit.Backspace();
        } else {
            edit.Type(k);
        }
    }
}

TEST(EditTextTest, NameFieldKeys) {
    const struct {
        const char* what;
        std::u16string keys;
        std::u16string text;
        int caret;
    } cases[] = {
        {"first letter replaces the selected placeholder", u"A", u"A", 1},
        {"then letters insert at the caret", u"Ann", u"Ann", 3},
        {"ten letters at most", u"ABCDEFGHIJKLM", u"ABCDEFGHIJ", 10},
        {"Back deletes before the caret", u"Anna#", u"Ann", 3},
        {"Back on the selection deletes it all", u"#", u"", 0},
        {"Back at the start does nothing", u"#####", u"", 0},
        {"left moves to the selection start", u"<X", u"X???", 1},
        {"right moves to the selection end", u">X", u"???X", 4},
        {"insert in the middle", u"Ana<<n",
         u"Ann"
         u"a",
         2},
        {"delete in the middle", u"Abcd<<#", u"Acd", 1},
        {"caret stops at both ends", u"Ab<<<<<X>>>>>Y", u"XAbY", 4},
        {"a full field takes no letter in the middle", u"ABCDEFGHIJ<<Z", u"ABCDEFGHIJ", 8},
        {"room again after Back", u"ABCDEFGHIJ#Z", u"ABCDEFGHIZ", 10},
        {"spaces are letters", u"A B", u"A B", 3},
    };
    for (const auto& c : cases) {
        EditText edit;
        edit.SetText(u"???");
        edit.SetLimit(10);
        edit.Select(0, -1);
        Play(edit, c.keys);
        EXPECT_EQ(edit.Text(), c.text) << c.what;
        EXPECT_EQ(edit.Caret(), c.caret) << c.what;
        EXPECT_FALSE(edit.HasSelection()) << c.what;
    }
}

TEST(EditTextTest, SelectionRanges) {
    const struct {
        int start;
        int end;
        int selStart;
        int selEnd;
    } cases[] = {
        {0, -1, 0, 5},  // all
        {1, 3, 1, 3},   // a part
        {3, 1, 1, 3},   // given backwards
        {2, 99, 2, 5},  // past the end
        {-1, 4, 2, 2},  // -1 drops the selection; the caret stays where it was
    };
    for (const auto& c : cases) {
        EditText edit;
        edit.SetText(u"Hello");
        edit.Select(2, 2);
        edit.Select(c.start, c.end);
        EXPECT_EQ(edit.SelectionStart(), c.selStart) << c.start << "," << c.end;
        EXPECT_EQ(edit.SelectionEnd(), c.selEnd) << c.start << "," << c.end;
    }
}

TEST(EditTextTest, ControlCharactersAreNotText) {
    EditText edit;
    for (char16_t c : std::u16string(u"\r\n\t\x1b\x7f")) {
        EXPECT_FALSE(edit.Type(c));
    }
    EXPECT_TRUE(edit.Text().empty());
    // Backspace as a typed character deletes, as the handset's field does.
    edit.Type(u'a');
    edit.Type(u'b');
    EXPECT_TRUE(edit.Type(8));
    EXPECT_EQ(edit.Text(), u"a");
}

TEST(EditTextTest, PairsOfSurrogatesStayWhole) {
    const std::u16string clef = u"\U0001D11E";  // two code units
    EditText edit;
    edit.SetLimit(10);
    Play(edit, u"ABCDEFGHI");
    // One unit of room left: the pair does not fit and neither half goes in.
    edit.Type(clef[0]);
    edit.Type(clef[1]);
    EXPECT_EQ(edit.Text(), u"ABCDEFGHI");
    edit.Backspace();
    edit.Type(clef[0]);
    edit.Type(clef[1]);
    EXPECT_EQ(edit.Text(), u"ABCDEFGH" + clef);
    // The caret steps over the pair and Back takes both halves.
    edit.MoveLeft();
    EXPECT_EQ(edit.Caret(), 8);
    edit.MoveRight();
    EXPECT_EQ(edit.Caret(), 10);
    edit.Backspace();
    EXPECT_EQ(edit.Text(), u"ABCDEFGH");
    // A second half that arrives alone is not a character.
    EXPECT_FALSE(edit.Type(clef[1]));
    EXPECT_EQ(edit.Text(), u"ABCDEFGH");
}

}  // namespace
