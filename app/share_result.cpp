/*
 * Turns a finished game into a short text and hands it on with a token for the same code.
 * ShareText builds the text from the level, mode, result and peg counts, and reads neither the
 * guesses nor the code. ShareResult calls it, encodes the code separately and converts both to
 * UTF-16.
 */
#include "app/share_result.h"

#include <algorithm>

#include "app/review_dialog.h"
#include "game/guess_board.h"
#include "platform/challenge_token.h"
#include "platform/share.h"
#include "platform/utf16.h"

namespace {

const char* const LEVEL_NAMES[] = {"Very Easy", "Easy", "Medium", "Hard"};
// Key pegs as symbols: a black, a white, a place left empty.
constexpr const char* BLACK_SYMBOL = "\u25CF";
constexpr const char* WHITE_SYMBOL = "\u25CB";
constexpr const char* EMPTY_SYMBOL = "\u00B7";

}  // namespace

std::string ShareText(const FinishedGame& finished) {
    const bool knownLevel = finished.level >= 0 && finished.level < static_cast<int32_t>(std::size(LEVEL_NAMES));
    std::string text = "Colvanta, ";
    text += knownLevel ? LEVEL_NAMES[finished.level] : "?";
    text += finished.mode == 1 ? " timed" : (finished.mode == 2 ? " challenge" : "");
    text += finished.solved
                ? ": solved in " + std::to_string(finished.rows.size()) + " of " + std::to_string(GUESS_ROWS)
                : std::string(": not solved");
    for (const ReviewedRow& row : finished.rows) {
        text += "\n";
        // Blacks come first, then whites, then empties, so a symbol's position says nothing about
        // which hole matched. With 1 black and 2 whites, place 0 is black, places 1 and 2 white,
        // place 3 empty.
        for (int32_t place = 0; place < CODE_SLOTS; ++place) {
            text += place < row.blacks ? BLACK_SYMBOL : (place < row.blacks + row.whites ? WHITE_SYMBOL : EMPTY_SYMBOL);
        }
    }
    return text;
}

void ShareResult(const FinishedGame& finished) {
    ChallengeGame challenge;
    challenge.level = finished.level;
    challenge.timed = finished.mode == 1 ? 1 : 0;
    std::copy(finished.code.begin(), finished.code.end(), challenge.code.begin());
    // Both strings stay in named locals because the call below receives bare pointers into them.
    const std::u16string text = utf16::FromUtf8Loose(ShareText(finished));
    const std::u16string token = utf16::FromUtf8Loose(ChallengeToken::Encode(challenge));
    ShareResultText(reinterpret_cast<LPCWSTR>(text.c_str()), reinterpret_cast<LPCWSTR>(token.c_str()));
}
