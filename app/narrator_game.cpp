// The narrator on the game screen: rows scored, the game's end, the timed code, and the moves of
// the palette, the hole cursor and the pegs.
#include "app/narrator.h"
#include "app/spoken_words.h"
#include "game/game.h"
#include "game/level_pips.h"

namespace {

// Changes the first character only when it is a plain a to z; an empty text comes back as it is.
std::u16string Capital(std::u16string text) {
    if (!text.empty() && text[0] >= u'a' && text[0] <= u'z') {
        text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
    }
    return text;
}

// "Red, 3 of 6, black mark, used up" for the palette's chosen colour.
std::u16string ChosenColour(const GameView& view) {
    // Colours count from 0 inside and from 1 in speech: colour 2 of 6 is said as "3 of 6".
    std::u16string text = Capital(spoken::ColourName(view.colour)) + u", " + spoken::Number(view.colour + 1) + u" of " +
                          spoken::Number(view.colours);
    // The bounded index protects the marks and available arrays; a colour outside them reads entry
    // 0.
    const int32_t colour = view.colour >= 0 && view.colour < MAX_COLOURS ? view.colour : 0;
    const std::u16string mark = spoken::MarkName(view.marks[colour]);
    if (!mark.empty()) {
        text += u", " + mark;
    }
    if (view.available[colour] == 0) {
        text += u", used up";
    }
    return text;
}

// "hole 2, red" for the hole cursor in the current row.
std::u16string Hole(const GameView& view) {
    // Row and hole fall back to 0 when out of range, so the lookup in rows stays inside the array.
    const int32_t row = view.currentRow >= 0 && view.currentRow < GUESS_ROWS ? view.currentRow : 0;
    const int32_t hole = view.hole >= 0 && view.hole < CODE_SLOTS ? view.hole : 0;
    return u"hole " + spoken::Number(hole + 1) + u", " + spoken::ColourName(view.rows[row][hole]);
}

std::u16string GameTitle(const GameView& view) {
    std::u16string text =
        view.challenge != 0 ? u"Challenge at " + spoken::LevelName(view.level) : spoken::LevelName(view.level);
    text += u", " + spoken::Number(view.colours) + u" colours";
    if (view.level == MAX_LEVEL) {
        text += u", doubles allowed";
    }
    if (view.timed != 0) {
        text += u", timed";
    }
    return text;
}

std::u16string Scores(const GameView& view) {
    return u"Score " + spoken::Number(view.score) + u", credit " + spoken::Number(view.credit) + u", bonus " +
           spoken::Number(view.bonus) + u".";
}

// How the game ended in this message, if it did: only a game the board shows finished, so a game
// left for the next one (star, Restart) is not said to have ended.
enum class Ending { None, Won, Lost, GivenUp };

// Three things must hold together: endsTold moved, the board is finished now, and it was not
// finished before. Later messages on the same finished board therefore give None, and the end is
// announced once.
Ending EndingOf(const GameView& before, const GameView& now) {
    if (now.endsTold == before.endsTold || now.finished == 0 || before.finished != 0) {
        return Ending::None;
    }
    switch (now.lastEnd) {
        case GameResult::Won:
            return Ending::Won;
        case GameResult::Lost:
            return Ending::Lost;
        case GameResult::GaveUp:
            // GaveUp leaves the switch for the return below it, which also serves a value that no
            // case names.
            break;
    }
    return Ending::GivenUp;
}

// The rows that have their key pegs: those below the current one, and the current one when the
// game ended on it with a scored row (a win, or the tenth wrong row).
int32_t ScoredRows(const GameView& view, Ending end) {
    // Looks for an earlier row with as many blacks as there are pegs. When there is one, a loss on
    // the last row does not count that last row as scored.
    bool codeMatchedEarlier = false;
    for (int32_t row = 0; row < view.currentRow && row < GUESS_ROWS; ++row) {
        codeMatchedEarlier = codeMatchedEarlier || view.blacks[row] == view.pegs;
    }
    // A win with currentRow 2 gives 3 scored rows. A loss on the tenth row, currentRow 9, gives
    // 10, while a loss with currentRow 4 gives 4, because the row being filled has no key pegs to
    // read.
    const bool lastScored =
        end == Ending::Won || (end == Ending::Lost && view.currentRow == GUESS_ROWS - 1 && !codeMatchedEarlier);
    return view.currentRow + (lastScored ? 1 : 0);
}

bool SameRow(const int32_t* a, const int32_t* b) {
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        if (a[slot] != b[slot]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::u16string Narrator::DescribeGame(const GameView& before, const GameView& now, bool entered, const MSG& message,
                                      bool& alert) {
    std::u16string text;
    // A changed code means two different things: on a timer tick it is the timed game replacing
    // its code, otherwise it is another game.
    const bool timerTick = message.message == WM_TIMER;
    const bool codeChanged = !now.SameCode(before);
    // A new code outside a timer tick, or a finished game in play again, is a new game.
    const bool newGame = (codeChanged && !timerTick) || (before.finished != 0 && now.finished == 0);
    // This branch returns before the ending and the rows are looked at, so the sentences that
    // follow a move or an end are not mixed into the opening of the next game.
    if (newGame) {
        // A resumed game's rows are not said again unasked: 7 reads them.
        rowsSaid = now.currentRow;
        spoken::Append(text, GameTitle(now) + u".");
        // Both snapshots must be challenge games, otherwise a level picked from a menu would be
        // spoken as a promotion or a fall. An unchanged level adds nothing.
        if (now.challenge != 0 && before.challenge != 0 && now.level != before.level) {
            spoken::Append(text, now.level > before.level ? u"Level up." : u"Back to the first level.");
        }
        if (now.currentRow > 0) {
            spoken::Append(text, u"Resumed; 7 reads the board.");
        }
        spoken::Append(
            text, u"Row " + spoken::Number(now.currentRow + 1) + u", " + Hole(now) + u". " + ChosenColour(now) + u".");
        return text;
    }
    // Coming back to a game already known gives its place in one sentence. There is no return
    // here, since the same message may also have scored a row or ended the game.
    if (entered) {
        spoken::Append(text, u"Game, row " + spoken::Number(now.currentRow + 1) + u", " + Hole(now) + u". " +
                                 ChosenColour(now) + u".");
    }

    const Ending end = EndingOf(before, now);
    const bool ended = end != Ending::None;

    if (codeChanged && timerTick) {
        // The old code is taken from the earlier snapshot, because now already holds its
        // replacement. The rows below the current one are then read again with their present
        // counts.
        spoken::Append(text, u"New code; the old one was " + spoken::CodeList(before.code) + u".");
        for (int32_t row = 0; row < now.currentRow && row < GUESS_ROWS; ++row) {
            spoken::Append(text, u"Row " + spoken::Number(row + 1) + u" now " + spoken::Number(now.blacks[row]) +
                                     u" black, " + spoken::Number(now.whites[row]) + u" white.");
        }
    } else if (now.ticks != before.ticks && now.ticks >= CRAZY_WARNING_TICK && now.ticks < CRAZY_CYCLE_TICKS &&
               now.finished == 0) {
        // The number is the ticks still to go: one tick before CRAZY_CYCLE_TICKS it says 1. The
        // test for a changed tick count keeps other messages from repeating the warning.
        spoken::Append(text, u"New code in " + spoken::Number(CRAZY_CYCLE_TICKS - now.ticks) + u".");
    }

    // Once the end has been told, the count is held at rowsSaid, so messages on a finished board
    // read no row again. At the moment of the end, ScoredRows decides whether the current row
    // belongs to the count.
    const int32_t scored = now.finished != 0 && !ended ? rowsSaid : ScoredRows(now, end);
    const bool rowScored = scored > rowsSaid;
    // Starting at rowsSaid reads each row once: with 2 rows said and 3 scored, only index 2 is
    // spoken, as row 3.
    for (int32_t row = rowsSaid; row < scored && row < GUESS_ROWS; ++row) {
        spoken::Append(text, spoken::RowSentence(row + 1, now.rows[row], now.blacks[row], now.whites[row]));
    }
    // The count only rises here. A new game is what sets it back.
    if (scored > rowsSaid) {
        rowsSaid = scored;
    }

    if (ended) {
        switch (end) {
            case Ending::Won:
                // The win and the loss raise the alert; giving up is spoken politely, as the
                // player asked for it.
                alert = true;
                spoken::Append(text, spoken::WonSentence(now.currentRow + 1, now.score));
                if (now.challenge != 0 && now.earnedLevel > now.level) {
                    spoken::Append(text, u"Level up: next game " + spoken::LevelName(now.earnedLevel) + u".");
                }
                break;
            case Ending::Lost:
                alert = true;
                spoken::Append(text, spoken::LostSentence(now.code));
                break;
            case Ending::GivenUp:
                spoken::Append(text, spoken::CodeWasSentence(now.code));
                break;
            case Ending::None:
                break;
        }
        // The winning sentence was already given the score, so the other endings alone add score
        // and credit, and only when one of them changed.
        if (end != Ending::Won && (now.score != before.score || now.credit != before.credit)) {
            spoken::Append(text,
                           u"Score " + spoken::Number(now.score) + u", credit " + spoken::Number(now.credit) + u".");
        }
        // In a challenge, an end other than a win that leaves a score of 0 is spoken as the end of
        // the whole run.
        if (now.challenge != 0 && now.score == 0 && end != Ending::Won) {
            spoken::Append(text, u"Game over.");
        }
        return text;
    }
    if (now.finished != 0 || rowScored) {
        // A new row starts on its first hole and colour: nothing more to say of it.
        return text;
    }

    // Moves within the row being filled.
    const int32_t row = now.currentRow;
    // The row index is checked here before it is used on both snapshots. A change of row is not
    // compared hole by hole, since that would report the pegs of two different rows as moves.
    const bool sameRow = row == before.currentRow && row >= 0 && row < GUESS_ROWS;
    if (sameRow && !SameRow(now.rows[row], before.rows[row])) {
        for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
            if (now.rows[row][slot] == before.rows[row][slot]) {
                continue;
            }
            // A negative value is an empty hole. Colour 0 placed in slot 1 is said as its name
            // followed by "in hole 2"; a peg taken from there gives "Hole 2 emptied".
            std::u16string placed = now.rows[row][slot] >= 0 ? Capital(spoken::ColourName(now.rows[row][slot])) +
                                                                   u" in hole " + spoken::Number(slot + 1)
                                                             : u"Hole " + spoken::Number(slot + 1) + u" emptied";
            spoken::Append(text, placed + u".");
        }
        // Placing a peg can move the cursor and the chosen colour in the same message, so these
        // follow the peg in one utterance.
        if (now.hole != before.hole) {
            spoken::Append(text, u"Now " + Hole(now) + u".");
        }
        if (now.colour != before.colour) {
            spoken::Append(text, ChosenColour(now) + u".");
        }
        return text;
    }
    // On entry the sentence above has already named the hole and the colour, so both are left out
    // here.
    if (!entered && now.hole != before.hole) {
        spoken::Append(text, Capital(Hole(now)) + u".");
    }
    if (!entered && now.colour != before.colour) {
        spoken::Append(text, ChosenColour(now) + u".");
    }
    // One pass finds whether a mark differs and whether none is left. Removing the only mark there
    // was therefore also says "All marks cleared."
    bool allCleared = true;
    bool marksChanged = false;
    for (int32_t colour = 0; colour < MAX_COLOURS; ++colour) {
        marksChanged = marksChanged || now.marks[colour] != before.marks[colour];
        allCleared = allCleared && now.marks[colour] == 0;
    }
    if (marksChanged && allCleared) {
        spoken::Append(text, u"All marks cleared.");
    } else if (marksChanged) {
        for (int32_t colour = 0; colour < MAX_COLOURS; ++colour) {
            if (now.marks[colour] != before.marks[colour]) {
                const std::u16string mark = spoken::MarkName(now.marks[colour]);
                spoken::Append(text, Capital(spoken::ColourName(colour)) +
                                         (mark.empty() ? u": mark removed." : u": " + mark + u"."));
            }
        }
    }
    return text;
}

std::u16string Narrator::GameScreenName(const GameView& now) {
    return GameTitle(now) + (now.finished != 0 ? u", game over" : u", row " + spoken::Number(now.currentRow + 1));
}

std::u16string Narrator::ReadGame(const GameView& now) const {
    std::u16string text = GameTitle(now) + u".";
    // For a finished game currentRow does not tell whether the last row was scored, so rowsSaid,
    // kept up by DescribeGame, gives the number of rows to read.
    const int32_t scored = now.finished != 0 ? rowsSaid : now.currentRow;
    for (int32_t row = 0; row < scored && row < GUESS_ROWS; ++row) {
        spoken::Append(text, spoken::RowSentence(row + 1, now.rows[row], now.blacks[row], now.whites[row]));
    }
    if (now.finished != 0) {
        spoken::Append(text, spoken::CodeWasSentence(now.code));
        spoken::Append(text, u"Game over; action plays again.");
    } else {
        spoken::Append(text, u"Row " + spoken::Number(now.currentRow + 1) + u" now: " +
                                 spoken::CodeList(now.rows[now.currentRow]) + u"; " + Hole(now) + u".");
        spoken::Append(text, u"Chosen: " + ChosenColour(now) + u".");
    }
    spoken::Append(text, Scores(now));
    return text;
}
