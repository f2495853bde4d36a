// The ten guess rows, filled from the bottom of the screen upward, and the row being filled.
#pragma once

#include <cstdint>

#include "game/code_row.h"
#include "platform/types.h"

class ColourSet;
class PegType;
class Surface;

constexpr int32_t GUESS_ROWS = 10;

// Top edge of each row, bottom row first. The board picture spaces its holes 16 or 17 pixels
// apart, so this is a table, not a formula.
constexpr int32_t GUESS_ROW_Y[GUESS_ROWS] = {196, 180, 163, 146, 130, 113, 96, 80, 63, 47};

class GuessBoard {
public:
    // Ten rows at x with the given slot step, each at its height from the table.
    GuessBoard(int32_t x, int32_t step);

    // Back to row 0 with every slot of every row empty.
    void Clear();
    // Slot operations on the current row.
    void SetSlot(int32_t index, PegType* peg);
    PegType* GetSlot(int32_t index) const;
    // Slots of the current row that hold a peg, 0-4.
    int32_t CountFilled() const;
    // Moves to the next row and gives its index; -1 after the last row, which stays current.
    int32_t Advance();
    CodeRow& CurrentRow() { return rows[currentRow]; }
    const CodeRow& CurrentRow() const { return rows[currentRow]; }
    // Sets the current row; an index outside 0-9 is ignored.
    void SetCurrentRow(int32_t index);
    // Rows 0 to the current one, in that order.
    void Draw(Surface& surface) const;

    // Saved game (defined with the store). Each writes through the open key.
    // The ten row values "L0" to "L9" emptied; always 1.
    int SaveEmptyRows(HKEY key) const;
    // The current row's value = its letters; 1 when written.
    int SaveCurrentRow(HKEY key) const;
    // Reads rows upward from row 0 until a value is missing, empty or unreadable; gives the index of
    // the last row read, -1 when none. At most nine rows are taken, so the row after the last one
    // read always exists for play to go on in.
    int32_t LoadRows(HKEY key, const ColourSet& colourSet);

    int32_t rowCount;
    int32_t currentRow;
    CodeRow rows[GUESS_ROWS];
};
