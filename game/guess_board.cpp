/*
 * Keeps ten guess rows and an index, currentRow, that says which one play is on. Slot edits,
 * counting and saving a guess go through that index, so moving it redirects them all. Loading
 * fills rows directly and leaves the index alone; the caller sets it from the result.
 */
#include "game/guess_board.h"

#include "game/colour_set.h"
#include "game/stored_values.h"
#include "platform/registry.h"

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
    // Bounded by the row's own slotCount, so an empty slot anywhere is skipped rather than ending
    // the count.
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
    // With ten rows, row 8 moves on to 9, while row 9 gives -1.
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
    // Rows above the current one are not drawn, whatever pegs they hold.
    for (int32_t i = 0; i <= currentRow; ++i) {
        rows[i].Draw(surface);
    }
}

// The saved game (game/stored_values.h).
int GuessBoard::SaveEmptyRows(HKEY key) const {
    for (int32_t row = 0; row < rowCount; ++row) {
        WCHAR name[storedValues::ROW_NAME_CHARS];
        storedValues::RowName(name, row);
        const WCHAR empty[1] = {0};
        // A byte count of 0 stores no data at all, not even the terminator.
        RegSetValueExW(key, name, 0, storedValues::ROW_TYPE, reinterpret_cast<const BYTE*>(empty), 0);
    }
    return 1;
}

int GuessBoard::SaveCurrentRow(HKEY key) const {
    WCHAR name[storedValues::ROW_NAME_CHARS];
    // Name and letters both follow currentRow, so save a guess before Advance moves on.
    storedValues::RowName(name, currentRow);
    return CurrentRow().WriteLetters(key, name);
}

int32_t GuessBoard::LoadRows(HKEY key, const ColourSet& colourSet) {
    // The game never leaves all ten rows stored (a wrong tenth row ends it), so a store that has
    // them is damaged; taking at most nine keeps a row free to play in after the last one read.
    int32_t last = -1;
    for (int32_t row = 0; row < rowCount - 1; ++row) {
        WCHAR name[storedValues::ROW_NAME_CHARS];
        storedValues::RowName(name, row);
        if (rows[row].ReadLetters(key, name, colourSet) == 0) {
            break;
        }
        // If rows 0 to 2 read and row 3 does not, the result is 2.
        last = row;
    }
    return last;
}
