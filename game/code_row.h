// A row of four peg slots with a screen position: each guess row, and the hidden code. Holds the
// rules of the game proper: scoring a guess, drawing a random code, and the letter form a row is
// stored in.
#pragma once

#include <cstdint>

#include "platform/types.h"

class ColourSet;
class PegType;
class Surface;

constexpr int32_t CODE_SLOTS = 4;

class CodeRow {
public:
    CodeRow();

    void SetPosition(int32_t x, int32_t y, int32_t step);
    // Stores peg (or none) in a slot; an index outside the row is ignored.
    void SetSlot(int32_t index, PegType* peg);
    // The peg in a slot; none for an empty slot or an index outside the row.
    PegType* GetSlot(int32_t index) const;
    void Clear();
    // Each peg at (x + step i, y); empty slots draw nothing.
    void Draw(Surface& surface) const;

    // Called on the hidden code: blacks are slots matching in place, whites colours matched
    // elsewhere, each guess slot counting once. Two slots match when both hold pegs of the same
    // colour index or both are empty.
    void Score(const CodeRow& guess, int32_t& blacks, int32_t& whites) const;

    // Fills the first slotsToFill slots with a random code of colours 0 to colours - 1 of the
    // colour set, each colour once, or at most twice when doubles are allowed. Slots that the
    // colours cannot fill (too many asked for) are left empty.
    void GenerateCode(const ColourSet& colourSet, int32_t slotsToFill, int32_t colours, bool allowDoubles);

    // Stores the row as letters ('A' + colour index, slot 0 first, 2 bytes each, no terminator).
    // 0 with nothing written when a slot is empty or holds no code colour; 0 when the write fails.
    int WriteLetters(HKEY key, LPCWSTR valueName) const;
    // Fills the row from a stored value. Refuses with 0, leaving the row as it was, a value that is
    // missing, empty, too long for its buffer, or not exactly one letter per slot naming a colour
    // the colour set holds: a damaged value never selects anything outside the code pegs.
    int ReadLetters(HKEY key, LPCWSTR valueName, const ColourSet& colourSet);

    PegType* slots[CODE_SLOTS];  // not owned; none for an empty slot
    int32_t slotCount;
    int32_t x;
    int32_t y;
    int32_t step;
};
