/*
 * Slot edits and counts go to whichever row currentRow names, so Clear, Advance and SetCurrentRow
 * decide where the next peg lands.
 */
#include "game/guess_board.h"

GuessBoard::GuessBoard(int32_t x, int32_t step) : rowCount(GUESS_ROWS), currentRow(0) {
    for (int32_t i = 0; i < GUESS_ROWS; ++i) {
        rows[i].SetPosition(x, GUESS_ROW_Y[i], step);
    }
}

void GuessBoard::Clear() {
    currentRow = 0;
    for (CodeRow& row : rows) {
        row.Clear();
    }
}

void GuessBoard::SetSlot(int32_t index, PegType* peg) {
    rows[currentRow].SetSlot(index, peg);
}

PegType* GuessBoard::GetSlot(int32_t index) const {
    return rows[currentRow].GetSlot(index);
}

int32_t GuessBoard::CountFilled() const {
    const CodeRow& row = rows[currentRow];
    int32_t filled = 0;
    for (int32_t i = 0; i < row.slotCount; ++i) {
        if (row.GetSlot(i) != nullptr) {
            ++filled;
        }
    }
    return filled;
}

int32_t GuessBoard::Advance() {
    // Tested before the increment, so currentRow stays a valid index into rows: 8 moves on to 9, 9
    // gives -1.
    if (currentRow >= rowCount - 1) {
        return -1;
    }
    return ++currentRow;
}

void GuessBoard::SetCurrentRow(int32_t index) {
    if (index < 0 || index >= rowCount) {
        return;
    }
    currentRow = index;
}

void GuessBoard::Draw(Surface& surface) const {
    // Rows past the current one are skipped: with currentRow at 2, rows 0, 1 and 2 are drawn.
    for (int32_t i = 0; i <= currentRow; ++i) {
        rows[i].Draw(surface);
    }
}
