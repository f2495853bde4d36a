/*
 * Presents a finished game row by row with the analysis from CodeSpace, as a painted dialog page,
 * as words for the narrator and as trace lines. FinishedGame::Read copies the guesses and the code
 * off the board and has to succeed before ShowReviewDialog is given its result. That result is
 * passed by reference to the dialog through its window data and to ReviewShownWords through a
 * file-level pointer, so it must outlive the dialog. Painting still takes its peg pictures from
 * the shared colour set and game.
 */
#include "app/review_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "app/dialog_picture.h"
#include "app/help_dialog.h"
#include "app/screen_objects.h"
#include "app/share_result.h"
#include "app/spoken_words.h"
#include "game/colour_set.h"
#include "game/feedback_board.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/level_pips.h"
#include "game/peg_type.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/trace_event.h"
#include "platform/window.h"

namespace {

constexpr COLORREF PAGE_COLOUR = 0x00FFFFFF;
// The page, in pixels: a heading, one line a row, the code, the result and a few words on what
// the columns mean.
constexpr int32_t HEADING_HEIGHT = 13;
constexpr int32_t ROW_HEIGHT = 17;
constexpr int32_t TEXT_HEIGHT = 12;
constexpr int32_t GAP = 4;
constexpr int32_t NUMBER_RIGHT = 15;
constexpr int32_t PEGS_X = 17;
constexpr int32_t PEG_STEP = 15;
// The key-peg cell stands right of the pegs; its pegs reach two pixels beyond the cell's corner.
constexpr int32_t CELL_X = 4 * PEG_STEP + 4;
constexpr int32_t CELL_Y = 3;
// CELL_X, CELL_Y and PEG_Y count inside a row's picture, while PEGS_X and the column edges count
// on the page. The picture is 4 * 15 + 4 + 16 = 80 pixels wide, so drawn at 17 it ends at 97,
// where the Left column begins.
constexpr int32_t ROW_PICTURE_WIDTH = CELL_X + 16;
constexpr int32_t PEG_Y = 2;
constexpr int32_t LEFT_RIGHT = 130;
constexpr int32_t CROSS_X = 134;
constexpr int32_t BEST_RIGHT = 170;
constexpr int32_t CELL_WIDTH = 14;
constexpr int32_t CELL_HEIGHT = 11;

// The number of entries feeds PageHeight, so a line added here lengthens the scroll range by
// itself.
const char16_t* const LEGEND[] = {
    u"Left: codes still possible.", u"Best: the fewest the best guess",
    u"could be sure to leave.",     u"A cross: the guess could not",
    u"have been the code.",
};

// Borrows the game that ShowReviewDialog was given; nothing here frees it.
struct ReviewState {
    const FinishedGame* finished;
};

const FinishedGame* shown = nullptr;  // the game of the review open now

// A code's colours as the narrator's words take them.
std::array<int32_t, CODE_SLOTS> Colours(const CodeColours& code) {
    // The colours are widened from bytes to the int32_t array the spoken sentences read. Slots the
    // code does not fill stay 0.
    std::array<int32_t, CODE_SLOTS> colours{};
    std::copy(code.begin(), code.end(), colours.begin());
    return colours;
}

int32_t PageHeight(const FinishedGame& finished) {
    const auto rows = static_cast<int32_t>(finished.rows.size());
    // The terms follow the steps of y in Paint and have to change with them. Five rows give 13 +
    // 85 + 4 + 17 + 12 + 4 + 60 + 4 = 199 pixels.
    return HEADING_HEIGHT + rows * ROW_HEIGHT + GAP + ROW_HEIGHT + TEXT_HEIGHT + GAP +
           static_cast<int32_t>(std::size(LEGEND)) * TEXT_HEIGHT + GAP;
}

void Text(HDC dc, const std::u16string& text, int32_t left, int32_t right, int32_t y, UINT align) {
    // The left and right edges bound the column, so DT_RIGHT lines numbers up on their last digit.
    // DT_NOPREFIX makes an ampersand print as itself.
    RECT rect{left, y, right, y + TEXT_HEIGHT};
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), -1, &rect, align | DT_SINGLELINE | DT_NOPREFIX);
}

// The four pegs of a code at (0, PEG_Y) of the picture, as the board draws them.
void DrawPegs(DialogPicture& picture, const CodeColours& code) {
    for (size_t i = 0; i < code.size(); ++i) {
        // The remainder keeps the index inside codePegs. A colour without a peg leaves its place
        // in the page colour.
        const PegType* peg = colourSet.codePegs[code[i] % MAX_COLOURS];
        if (peg != nullptr) {
            peg->Draw(picture.Pixels(), static_cast<int32_t>(i) * PEG_STEP, PEG_Y);
        }
    }
}

void DrawRow(HDC dc, const FinishedGame& finished, size_t index, int32_t y) {
    const ReviewedRow& row = finished.rows[index];
    // Three pixels down sets the 12-pixel text near the middle of the 17-pixel row, level with the
    // pegs.
    Text(dc, spoken::Number(static_cast<int32_t>(index) + 1), 0, NUMBER_RIGHT, y + 3, DT_RIGHT);
    DialogPicture picture(ROW_PICTURE_WIDTH, ROW_HEIGHT, PAGE_COLOUR);
    DrawPegs(picture, finished.guesses[index]);
    // The board's own cell, with its picture and key pegs.
    FeedbackCell cell;
    // A cell is set up afresh for each row, from the same key pegs and sprite as the board's, so
    // drawing the page does not touch the cells of the game itself. Size and pictures come first,
    // then the counts, then the drawing.
    cell.SetUp(CELL_WIDTH, CELL_HEIGHT, colourSet.whiteKeyPeg, colourSet.blackKeyPeg, game.feedbackSprite, CELL_X,
               CELL_Y);
    cell.SetCounts(row.blacks, row.whites);
    cell.Draw(picture.Pixels());
    picture.Show(dc, PEGS_X, y);
    Text(dc, spoken::Number(row.left), CELL_X + PEGS_X + 16, LEFT_RIGHT, y + 3, DT_RIGHT);
    // The cross stands only beside a guess that the earlier answers had already ruled out.
    if (row.consistent == 0 && colourSet.crossMarkerPeg != nullptr) {
        const PegType& cross = *colourSet.crossMarkerPeg;
        DialogPicture mark(cross.width, cross.height, PAGE_COLOUR);
        cross.Draw(mark.Pixels(), 0, 0);
        // Centred on the row: a cross 7 pixels high would start (17 - 7) / 2 = 5 pixels below y.
        mark.Show(dc, CROSS_X, y + (ROW_HEIGHT - cross.height) / 2);
    }
    Text(dc, spoken::Number(row.best), CROSS_X + 8, BEST_RIGHT, y + 3, DT_RIGHT);
}

void Paint(HWND dialog, const FinishedGame& finished) {
    PAINTSTRUCT paint;
    // BeginPaint also marks the area as painted, and EndPaint must follow with the same structure;
    // without the pair Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(dialog, &paint);
    Text(dc, u"Guess", PEGS_X, PEGS_X + 60, 1, DT_LEFT);
    Text(dc, u"Left", PEGS_X + ROW_PICTURE_WIDTH, LEFT_RIGHT, 1, DT_RIGHT);
    Text(dc, u"Best", CROSS_X + 8, BEST_RIGHT, 1, DT_RIGHT);
    int32_t y = HEADING_HEIGHT;
    for (size_t i = 0; i < finished.rows.size(); ++i) {
        DrawRow(dc, finished, i, y);
        y += ROW_HEIGHT;
    }
    y += GAP;
    Text(dc, u"Code", 2, PEGS_X + 22, y + 3, DT_LEFT);
    DialogPicture code(4 * PEG_STEP, ROW_HEIGHT, PAGE_COLOUR);
    DrawPegs(code, finished.code);
    code.Show(dc, PEGS_X + 22, y);
    y += ROW_HEIGHT;
    // The number of rows is the number of guesses used, because a solved game ends on the row that
    // matched.
    const std::u16string result = finished.solved
                                      ? u"Solved in " + spoken::Number(static_cast<int32_t>(finished.rows.size())) +
                                            u" of " + spoken::Number(GUESS_ROWS)
                                      : std::u16string(u"Not solved");
    Text(dc, result, 2, BEST_RIGHT, y, DT_LEFT);
    y += TEXT_HEIGHT + GAP;
    for (const char16_t* line : LEGEND) {
        Text(dc, line, 2, BEST_RIGHT + 4, y, DT_LEFT);
        y += TEXT_HEIGHT;
    }
    EndPaint(dialog, &paint);
}

BOOL ReviewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window data is null until WM_INITDIALOG stores the pointer, and other messages can
    // arrive before that; the painting and sharing branches therefore test it.
    auto* state = reinterpret_cast<ReviewState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    switch (message) {
        case WM_INITDIALOG: {
            state = reinterpret_cast<ReviewState*>(lParam);
            SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
            // When the soft-key bar cannot be set up, the scroll range is left unset and the
            // message still counts as handled.
            if (!InitSoftKeyDialog(dialog, IDR_REVIEW_BAR)) {
                return TRUE;
            }
            // The upper end of a scroll range is inclusive, hence the minus 1: a page of 199
            // pixels runs from 0 to 198. SIF_RANGE makes Windows read only the two limits, so the
            // zeros after them have no effect.
            const SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE, 0, PageHeight(*state->finished) - 1, 0, 0, 0};
            SetScrollInfo(dialog, SB_VERT, &range, TRUE);
            return TRUE;
        }
        case WM_PAINT:
            if (state == nullptr) {
                return FALSE;
            }
            Paint(dialog, *state->finished);
            return TRUE;
        case WM_COMMAND: {
            const int command = LOWORD(wParam);
            if (command == IDM_SHARE && state != nullptr) {
                // Sharing leaves the dialog open, so the player returns to the same page.
                ShareResult(*state->finished);
                return TRUE;
            }
            if (command == IDOK || command == IDCANCEL || command == IDM_DONE) {
                // The command that closed the dialog becomes its result, which ShowReviewDialog
                // hands back to its caller.
                EndDialog(dialog, command);
                return TRUE;
            }
            return FALSE;
        }
        case WM_CLOSE:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

// The letter form of the stored rows: A for colour 0.
std::string Letters(const CodeColours& code) {
    std::string letters;
    for (uint8_t colour : code) {
        // Colours 0, 2 and 5 become "ACF".
        letters.push_back(static_cast<char>('A' + colour));
    }
    return letters;
}

}  // namespace

std::vector<std::u16string> ReviewShownWords() {
    std::vector<std::u16string> words;
    // With no review open the list is empty. Otherwise it holds one sentence for each row, then
    // the code, then the result, in the order of the page.
    if (shown == nullptr) {
        return words;
    }
    for (size_t i = 0; i < shown->rows.size(); ++i) {
        const ReviewedRow& row = shown->rows[i];
        // The array from Colours is a temporary that lives to the end of this statement, long
        // enough for the sentence to be built from its data.
        const std::u16string sentence =
            spoken::RowSentence(static_cast<int32_t>(i) + 1, Colours(shown->guesses[i]).data(), row.blacks, row.whites);
        words.push_back(sentence + u" " + spoken::Number(row.left) + u" left" +
                        (row.consistent != 0 ? u"" : u", could not have been the code") + u", best " +
                        spoken::Number(row.best) + u".");
    }
    words.push_back(spoken::CodeWasSentence(Colours(shown->code).data()));
    words.push_back(shown->solved ? u"Solved in " + spoken::Number(static_cast<int32_t>(shown->rows.size())) + u" of " +
                                        spoken::Number(GUESS_ROWS) + u"."
                                  : std::u16string(u"Not solved."));
    return words;
}

// Refuses a board still in play, a row count outside 0 to GUESS_ROWS, a missing board or code
// object, and a code or guess that cannot be read as colours. Everything is gathered in a local
// first, so a refusal leaves the caller's finished as it was.
bool FinishedGame::Read(const Game& board, int32_t rowsPlayed, FinishedGame& finished) {
    if (board.finished == 0 || rowsPlayed < 0 || rowsPlayed > GUESS_ROWS || board.guessBoard == nullptr ||
        board.hiddenCode == nullptr) {
        return false;
    }
    FinishedGame read;
    read.level = board.levelPips->value;
    // Challenge is tested first: a game that is both challenge and timed is stored as 2, a timed
    // one as 1, any other as 0.
    read.mode = board.challenge != 0 ? 2 : (board.timedMode != 0 ? 1 : 0);
    if (!CodeSpace::ColoursOf(*board.hiddenCode, read.code)) {
        return false;
    }
    for (int32_t row = 0; row < rowsPlayed; ++row) {
        CodeColours guess{};
        if (!CodeSpace::ColoursOf(board.guessBoard->rows[row], guess)) {
            return false;
        }
        read.guesses.push_back(guess);
    }
    // The drawing, the words and the trace pick a guess by its row's index, so rows and guesses
    // have to stay parallel.
    read.rows = CodeSpace(board.colourCount, board.doubles != 0).Review(read.guesses, read.code);
    // Only the last row decides. With no rows played, the empty test comes first, because back()
    // on an empty vector is undefined.
    read.solved = !read.rows.empty() && read.rows.back().blacks == CODE_SLOTS;
    finished = std::move(read);
    return true;
}

INT_PTR ShowReviewDialog(HWND owner, const FinishedGame& finished) {
    for (size_t i = 0; i < finished.rows.size(); ++i) {
        const ReviewedRow& row = finished.rows[i];
        // The fields are row, guess, blacks, whites, codes left, consistent and best: "review 2
        // ABCD 1 2 14 1 5" is the second row, with 14 codes still possible and a guess that could
        // have been the code.
        const std::string line = "review " + std::to_string(i + 1) + " " + Letters(finished.guesses[i]) + " " +
                                 std::to_string(row.blacks) + " " + std::to_string(row.whites) + " " +
                                 std::to_string(row.left) + " " + std::to_string(row.consistent) + " " +
                                 std::to_string(row.best);
        TraceEvent(line.c_str());
    }
    TraceEvent(("review code " + Letters(finished.code)).c_str());
    ReviewState state{&finished};
    // Set before the dialog opens, so its words can be asked for while it is up.
    shown = &finished;
    const INT_PTR result = OpenDialogTemplate(IDD_REVIEW, owner, ReviewDialogProc, reinterpret_cast<LPARAM>(&state));
    // Cleared as soon as the dialog returns, since the caller's game may be gone after that and a
    // later ReviewShownWords would read through a dangling pointer.
    shown = nullptr;
    return result;
}
