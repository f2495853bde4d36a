/*
 * Turns each handled message into speech by comparing two snapshots of what is shown: the one kept
 * from the previous message and one captured now. After chooses between reading the whole screen,
 * repeating the last utterance and describing the difference. Say is the single way out to
 * SpeakText, and it also records what was said. The kept snapshot is replaced at the end of After,
 * once the comparison is done.
 */
#include "app/narrator.h"

#include "app/spoken_words.h"
#include "app/surfaces.h"
#include "platform/speech.h"

namespace {

// Keys 7 and 9 belong to the narrator wherever they are not typed into a field: on the game
// screen, in the menus and in a dialog without one.
bool NarratorKey(const MSG& message, const BoardView& now, UINT key) {
    if (message.message != WM_KEYDOWN || message.wParam != key) {
        return false;
    }
    // In a dialog with a field the digit goes on to Describe, which speaks it as part of the
    // changed name.
    return now.screen != ShownScreen::Dialog || now.dialog.field == nullptr;
}

}  // namespace

void Narrator::Observe(void* narrator, const MSG* message) {
    if (narrator != nullptr && message != nullptr) {
        static_cast<Narrator*>(narrator)->After(*message);
    }
}

void Narrator::After(const MSG& message) {
    BoardView now = BoardView::Capture();
    if (NarratorKey(message, now, KEY_READ_BOARD)) {
        // Describe does not run for this message, so a full reading takes the place of the
        // difference instead of being added to it.
        Say(ReadAll(now), false);
    } else if (NarratorKey(message, now, KEY_SAY_AGAIN)) {
        // The repeat is polite even when the utterance was first spoken as an alert.
        Say(lastSaid, false);
    } else {
        bool alert = false;
        std::u16string text = Describe(last, now, message, alert);
        Say(text, alert);
    }
    DescribeScreenOf(now);
    // This has to come after Describe: with the new snapshot already stored, both sides of the
    // comparison would be equal and nothing would be said.
    last = now;
}

void Narrator::DescribeScreenOf(const BoardView& now) const {
    std::u16string name;
    std::u16string text;
    switch (now.screen) {
        case ShownScreen::None:
            return;
        case ShownScreen::Game:
            name = GameScreenName(now.game);
            break;
        case ShownScreen::Menu:
            name = MenuScreenName(now.menu);
            break;
        case ShownScreen::Dialog:
            name = now.dialog.title.empty() ? std::u16string(u"Dialog") : now.dialog.title;
            // The dialog is the one screen that hands on a text as well: its title, then one line
            // for each entry of allTexts. The game and the menus hand on an empty text with their
            // name.
            text = name;
            for (const std::u16string& line : now.dialog.allTexts) {
                text += u'\n' + line;
            }
            break;
    }
    DescribeScreen(name.c_str(), text.c_str());
}

// The program's name is put in front only when nothing was shown before, so it opens the first
// utterance and is not repeated on a change between screens. The game branch also updates rowsSaid
// through DescribeGame, so calling this twice for one message would not give the same sentences
// twice.
std::u16string Narrator::Describe(const BoardView& before, const BoardView& now, const MSG& message, bool& alert) {
    alert = false;
    std::u16string text;
    switch (now.screen) {
        case ShownScreen::None:
            break;
        case ShownScreen::Game:
            if (before.screen == ShownScreen::None) {
                spoken::Append(text, u"Colvanta.");
            }
            spoken::Append(text,
                           DescribeGame(before.game, now.game, before.screen != ShownScreen::Game, message, alert));
            break;
        case ShownScreen::Menu:
            if (before.screen == ShownScreen::None) {
                spoken::Append(text, u"Colvanta.");
            }
            // The game's end can come with a move into the menus (a challenge ended from its menu).
            spoken::Append(text, DescribeMenu(before, now, message));
            break;
        case ShownScreen::Dialog:
            spoken::Append(text, DescribeDialog(before.dialog, now.dialog));
            break;
    }
    return text;
}

// The menu and dialog readings reuse the difference sentences: compared with a blank view,
// everything shown now counts as new.
std::u16string Narrator::ReadAll(const BoardView& now) const {
    switch (now.screen) {
        case ShownScreen::Game:
            return ReadGame(now.game);
        case ShownScreen::Menu: {
            BoardView none;
            MSG nothing{};
            return DescribeMenu(none, now, nothing);
        }
        case ShownScreen::Dialog: {
            DialogView none;
            return DescribeDialog(none, now.dialog);
        }
        case ShownScreen::None:
            break;
    }
    return std::u16string();
}

void Narrator::Say(const std::u16string& text, bool alert) {
    // Silent messages leave lastSaid alone, so key 9 still finds the last real utterance after
    // messages that changed nothing.
    if (text.empty()) {
        return;
    }
    lastSaid = text;
    SpeakText(text.c_str(), alert ? SPEAK_ALERT : SPEAK_POLITE);
}
