// The narrator in the menus and the dialogs: the line under the cursor with its place, the menu
// it belongs to when that changes, and a dialog's title and text as they show.
#include "app/narrator.h"
#include "app/screen_objects.h"
#include "app/spoken_words.h"
#include "game/identifiers.h"

namespace {

// The menu is held through the address of its global pointer and looked up at each use, so the
// constant table does not depend on when the menu objects are created. A menu with fewer than
// eight lines leaves null entries at the end.
struct MenuWords {
    const MenuScreen* const* menu;
    const char16_t* title;
    const char16_t* lines[8];
};

// The words painted in each menu's picture, top line first.
const MenuWords MENU_WORDS[] = {
    {&mainMenu, u"Main menu", {u"New Game", u"Last Game", u"High Scores", u"Help", u"About", u"Quit Game"}},
    {&newGameMenu, u"New game menu", {u"Challenge", u"Very Easy", u"Easy", u"Medium", u"Hard", u"Crazy Game", u"Exit"}},
    {&timedMenu, u"Crazy game menu", {u"Challenge", u"Very Easy", u"Easy", u"Medium", u"Hard", u"Exit"}},
    {&gameMenu, u"Game menu", {u"Continue", u"Sound", u"Help", u"Solution", u"Restart", u"End Game"}},
    {&optionsMenu, u"Sound menu", {u"Sound", u"No Sound"}},
};

const MenuWords* WordsOf(const MenuScreen* menu) {
    for (const MenuWords& words : MENU_WORDS) {
        // Without the null test, a null menu would match an entry whose global pointer is null.
        if (*words.menu == menu && menu != nullptr) {
            return &words;
        }
    }
    return nullptr;
}

std::u16string LineName(const MenuWords& words, int32_t line) {
    // A line without painted words is called "line", so the caller can still add its number.
    return line >= 0 && line < 8 && words.lines[line] != nullptr ? words.lines[line] : u"line";
}

// A command of 0 marks a line that does nothing. A line beyond the commands is not counted as
// inert.
bool Inert(const MenuView& view, int32_t line) {
    return line >= 0 && line < static_cast<int32_t>(view.commands.size()) && view.commands[line] == 0;
}

// The inert lines the cursor jumped over between two lines, on the shorter way round.
std::u16string Skipped(const MenuWords& words, const MenuView& view, int32_t from, int32_t to) {
    const int32_t count = view.lines;
    if (count <= 0) {
        return std::u16string();
    }
    const int32_t down = ((to - from) % count + count) % count;
    const int32_t step = down <= count - down ? 1 : -1;
    std::u16string text;
    for (int32_t line = (from + step + count) % count; line != to; line = (line + step + count) % count) {
        if (Inert(view, line)) {
            text += u" " + LineName(words, line) + u" does nothing now.";
        }
    }
    return text;
}

}  // namespace

std::u16string Narrator::DescribeMenu(const BoardView& before, const BoardView& now, const MSG& message) const {
    // A menu missing from the table stays silent, even when the sound setting changed.
    const MenuWords* words = WordsOf(now.menu.menu);
    if (words == nullptr) {
        return std::u16string();
    }
    std::u16string text;
    if (now.game.soundOn != before.game.soundOn && before.screen != ShownScreen::None) {
        // The trailing space separates this from the line that follows; it is cut off when nothing
        // follows.
        text = now.game.soundOn != 0 ? u"Sound on. " : u"Sound off. ";
    }
    const bool otherMenu = before.screen != ShownScreen::Menu || before.menu.menu != now.menu.menu;
    if (!otherMenu && now.menu.line == before.menu.line) {
        // The reload command arrives as the message number itself. A menu and line that are still
        // the same after it are taken to mean that no game was resumed.
        if (message.message == IDM_RELOAD) {
            return u"No saved game to resume.";
        }
        // "Sound on. " loses its tenth character, the space. The empty case is tested first
        // because size() - 1 would wrap round to a huge length.
        return text.empty() ? text : text.substr(0, text.size() - 1);
    }
    if (otherMenu) {
        text += std::u16string(words->title) + u": ";
    }
    const int32_t line = now.menu.line;
    text += LineName(*words, line) + u", " + spoken::Number(line + 1) + u" of " + spoken::Number(now.menu.lines);
    if (now.menu.menu == optionsMenu && (line == 0) == (now.game.soundOn != 0)) {
        text += u", chosen";
    }
    text += u".";
    // Within a menu only the inert lines passed over are named; on entering a menu they are all
    // listed once.
    if (!otherMenu) {
        text += Skipped(*words, now.menu, before.menu.line, line);
    } else {
        for (int32_t other = 0; other < now.menu.lines; ++other) {
            if (Inert(now.menu, other)) {
                text += u" " + LineName(*words, other) + u" does nothing now.";
            }
        }
    }
    return text;
}

std::u16string Narrator::MenuScreenName(const MenuView& now) {
    const MenuWords* words = WordsOf(now.menu);
    return words != nullptr ? std::u16string(words->title) : std::u16string(u"Menu");
}

std::u16string Narrator::DescribeDialog(const DialogView& before, const DialogView& now) const {
    std::u16string text;
    // A different dialog is read in full and returns at once, so its texts are not compared with
    // those of the one before.
    if (now.dialog != before.dialog) {
        text = now.title.empty() ? std::u16string(u"Dialog.") : now.title + u".";
        for (const std::u16string& line : now.texts) {
            text += u" " + line;
        }
        if (now.field != nullptr) {
            text += u" Type your name: " + spoken::Spelled(now.typed) + u".";
        }
        return text;
    }
    // Text that came into view as the dialog scrolled.
    for (const std::u16string& line : now.texts) {
        // Lines are matched by their words and not by position, so a line that merely moved while
        // scrolling is not said again, and a line that left is not mentioned.
        bool shown = false;
        for (const std::u16string& old : before.texts) {
            shown = shown || old == line;
        }
        if (!shown) {
            text += (text.empty() ? u"" : u" ") + line;
        }
    }
    // The whole name is spelled again after each change, which covers a deleted letter as well as
    // an added one.
    if (now.field != nullptr && now.typed != before.typed) {
        text += (text.empty() ? u"" : u" ") + std::u16string(u"Name: ") + spoken::Spelled(now.typed) + u".";
    }
    return text;
}
