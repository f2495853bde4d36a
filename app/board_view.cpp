/*
 * Copies the state of the game, the menu and the open dialog into one BoardView value. Capture
 * takes the game and the menu once the screen is ready, then adds the dialog on top, so the view
 * of a dialog still holds the board behind it. Dialog text is asked of the platform and split into
 * lines; the high scores, the statistics and the review draw their own pages, so their words are
 * fetched separately. The sources are shared globals, read in place.
 */
#include "app/board_view.h"

#include "app/game_ends.h"
#include "app/review_dialog.h"
#include "app/screen_objects.h"
#include "app/spoken_words.h"
#include "app/statistics_dialog.h"
#include "app/surfaces.h"
#include "game/feedback_board.h"
#include "game/game.h"
#include "game/hidden_code.h"
#include "game/level_pips.h"
#include "game/palette.h"
#include "game/peg_type.h"
#include "game/score_board.h"
#include "game/slot_cursor.h"
#include "menu/list_cursor.h"
#include "menu/menu_screen.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "store/high_score_table.h"

namespace {

int32_t ColourOf(const PegType* peg) {
    return peg != nullptr ? peg->colourIndex : -1;
}

// Follows the global board objects without null tests, so it relies on Capture having checked
// first that the screen is ready.
void CaptureGame(GameView& view) {
    view.level = game.levelPips->value;
    view.earnedLevel = game.scoreBoard->EarnedLevel(view.level);
    view.challenge = game.challenge;
    view.timed = game.timedMode;
    view.colours = game.colourCount;
    view.pegs = game.pegCount;
    view.finished = game.finished;
    view.currentRow = game.guessBoard->currentRow;
    for (int32_t row = 0; row < GUESS_ROWS; ++row) {
        for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
            view.rows[row][slot] = ColourOf(game.guessBoard->rows[row].slots[slot]);
        }
        view.blacks[row] = game.feedbackBoard->cells[row].blacks;
        view.whites[row] = game.feedbackBoard->cells[row].whites;
    }
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        view.code[slot] = ColourOf(game.hiddenCode->slots[slot]);
    }
    view.revealed = game.hiddenCode->revealed;
    view.colour = game.paletteCursor->index;
    for (int32_t colour = 0; colour < MAX_COLOURS; ++colour) {
        view.marks[colour] = game.palette->marks[colour];
        // Asked without taking: nothing of the palette changes.
        view.available[colour] = game.palette->TakeColour(colour, false) != nullptr ? 1 : 0;
    }
    view.hole = game.slotCursor->index;
    view.score = game.scoreBoard->score;
    view.credit = game.scoreBoard->credit;
    view.bonus = game.scoreBoard->bonus;
    view.ticks = game.crazyTicks;
    view.soundOn = game.soundOn;
    view.endsTold = GameEndsSoFar().count;
    view.lastEnd = GameEndsSoFar().last.result;
}

void CaptureMenu(MenuView& view) {
    view.menu = currentMenu;
    view.line = currentMenu->cursor->index;
    view.lines = currentMenu->cursor->count;
    IntList& commands = currentMenu->commands;
    for (int32_t line = 0; line < commands.Count(); ++line) {
        // The list is read through its own current position, so reading the commands moves it;
        // that is why it has to be put back after the loop.
        commands.SeekTo(static_cast<uint32_t>(line));
        view.commands.push_back(commands.CurrentValue());
    }
    // Left where the menu's own moves leave it: on the line under the cursor.
    commands.SeekTo(static_cast<uint32_t>(view.line));
}

// The high-score table is drawn by its dialog, not held in controls: it is read from the table.
void CaptureHighScores(DialogView& view, const HighScoreTable& table) {
    view.title = u"High scores";
    view.texts.clear();
    // Stops at the first entry that is not valid: entries behind a gap are not read.
    for (int i = 0; table.entries != nullptr && i < HIGH_SCORE_ENTRIES && table.entries[i].valid != 0; ++i) {
        if (i == HighScoreTable::editRow) {
            // The row being edited is told by score and place, without a name: editRow 2 gives
            // place 3. What has been typed so far goes into view.typed below.
            view.texts.push_back(u"New score " + spoken::Number(table.entries[i].score) + u" at place " +
                                 spoken::Number(i + 1) + u".");
            continue;
        }
        view.texts.push_back(spoken::Number(i + 1) + u": " + std::u16string(table.entries[i].name) + u", " +
                             spoken::Number(table.entries[i].score) + u".");
    }
    if (view.texts.empty()) {
        view.texts.push_back(u"None yet.");
    }
    view.field = HighScoreTable::nameEdit;
    if (view.field != nullptr) {
        // One character more than the name size leaves room for the terminator.
        WCHAR typed[HIGH_SCORE_NAME_SIZE + 1] = {};
        GetWindowTextW(view.field, typed, HIGH_SCORE_NAME_SIZE + 1);
        view.typed = typed;
    }
}

// A dialog's text as the platform gives it (the title, then one text a line) into title and texts.
void SplitDialogText(int (*read)(HWND, LPWSTR, int), HWND dialog, std::u16string& title,
                     std::vector<std::u16string>& texts) {
    constexpr int DIALOG_TEXT_SIZE = 4096;
    std::u16string whole(DIALOG_TEXT_SIZE, u'\0');
    // Cut to the count the read returned, so the unused zeros of the buffer do not end up in the
    // last line.
    whole.resize(static_cast<size_t>(read(dialog, whole.data(), DIALOG_TEXT_SIZE)));
    size_t start = 0;
    bool first = true;
    // With <= an empty text still gets one pass and yields an empty title. The lines Help, A, a
    // blank one and B give the title Help and the texts A and B; after B, start is one past the
    // size, which ends the loop.
    while (start <= whole.size()) {
        size_t end = whole.find(u'\n', start);
        if (end == std::u16string::npos) {
            end = whole.size();
        }
        std::u16string line = whole.substr(start, end - start);
        if (first) {
            title = line;
        } else if (!line.empty()) {
            texts.push_back(line);
        }
        first = false;
        start = end + 1;
    }
}

void CaptureDialog(DialogView& view, HWND dialog) {
    view.dialog = dialog;
    SplitDialogText(GetDialogShownText, dialog, view.title, view.texts);
    std::u16string title;
    // Only the texts are wanted from this second read; its title is dropped.
    SplitDialogText(GetDialogText, dialog, title, view.allTexts);
    // The high scores replace the title and texts read above. This has to run before the drawn
    // words are appended, as it clears the texts.
    if (HighScoreTable::currentTable != nullptr) {
        CaptureHighScores(view, *HighScoreTable::currentTable);
        view.allTexts = view.texts;
    }
    // The statistics and the review draw their pages: their words come from the dialogs themselves,
    // both as shown and as the whole text the host mirrors.
    for (const std::vector<std::u16string>& drawn : {StatisticsShownWords(), ReviewShownWords()}) {
        view.texts.insert(view.texts.end(), drawn.begin(), drawn.end());
        view.allTexts.insert(view.allTexts.end(), drawn.begin(), drawn.end());
    }
}

}  // namespace

bool GameView::SameCode(const GameView& other) const {
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        if (code[slot] != other.code[slot]) {
            return false;
        }
    }
    return true;
}

BoardView BoardView::Capture() {
    BoardView view;
    // Until the screen is ready the view keeps its defaults, with ShownScreen::None.
    if (screenReady == 0 || ::game.scoreBoard == nullptr || currentMenu == nullptr) {
        return view;
    }
    CaptureGame(view.game);
    CaptureMenu(view.menu);
    view.screen = inGame != 0 ? ShownScreen::Game : ShownScreen::Menu;
    if (HWND dialog = GetOpenDialog()) {
        // A dialog takes precedence over the game or menu behind it.
        view.screen = ShownScreen::Dialog;
        CaptureDialog(view.dialog, dialog);
    }
    return view;
}
