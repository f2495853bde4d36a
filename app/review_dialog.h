// The Review dialog: every row of the finished game on the board with its pegs and key pegs, the
// codes of the level still possible after it, a cross on a guess that could not have been the
// code, and the fewest codes the best guess at that row could have been sure to leave; then the
// code. Full screen, scrolling, Done on the left soft key and Share on the right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/code_space.h"
#include "platform/types.h"

class Game;

constexpr int IDD_REVIEW = 420;
constexpr UINT IDR_REVIEW_BAR = 160;
constexpr int IDM_SHARE = 40060;

// What the review shows of one finished game.
struct FinishedGame {
    int32_t level = 0;
    int32_t mode = 0;  // 0 normal, 1 timed, 2 challenge
    std::vector<CodeColours> guesses;
    CodeColours code{};
    std::vector<ReviewedRow> rows;
    bool solved = false;

    // The finished game on the board; rowsPlayed the rows submitted, as the game's end was told.
    // False when the board holds no finished game with readable rows and code.
    static bool Read(const Game& game, int32_t rowsPlayed, FinishedGame& finished);
};

// What the open review says, a sentence a line (nothing while it is closed): its page is drawn,
// with no controls for a reader to take the text from, so the narrator reads these.
std::vector<std::u16string> ReviewShownWords();

// Writes the review's trace lines, then runs the dialog. The dialog's result (IDM_DONE, or
// IDCANCEL for Back); -1 when it could not be opened.
INT_PTR ShowReviewDialog(HWND owner, const FinishedGame& finished);
