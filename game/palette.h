// The column of colours the player takes pegs from. It counts how often each colour stands in the
// current guess row, stops offering a colour once the level's allowance is used, and carries the
// player's memo marks beside each colour.
#pragma once

#include <cstdint>

#include "game/colour_set.h"

class PegType;
class Surface;

// Memo marks: single values, a colour bears at most one.
constexpr int32_t MARK_NONE = 0;
constexpr int32_t MARK_WHITE = 2;
constexpr int32_t MARK_BLACK = 4;
constexpr int32_t MARK_CROSS = 8;

// Where the marks stand, whatever the column's own position: x 168, y 169 - 17 i for colour i.
constexpr int32_t MARK_X = 168;
constexpr int32_t MARK_Y = 169;
constexpr int32_t MARK_STEP = 17;

class Palette {
public:
    Palette(int32_t x, int32_t y, int32_t step);

    // Readies the palette for a game with n colours (at most 8), each usable maxUses times per
    // row: pegs from the colour set, use counts and marks of those colours cleared.
    void SetUp(const ColourSet& colourSet, int32_t n, int32_t maxUses);
    // Stores the peg of a colour and clears its use count; indexes outside the level are ignored.
    void SetPeg(int32_t index, PegType* peg);
    // The colour's peg while it has a use left (none otherwise, or for an index outside the
    // level); with commit set, taking it counts one use. Without commit it only asks.
    PegType* TakeColour(int32_t index, bool commit);
    // Gives back one use of a colour taken before. Never takes a count below 0, so a stray
    // return cannot make a colour usable more often than the level allows.
    void ReturnColour(int32_t index);
    // Use counts of the level's colours back to 0; marks stay.
    void ResetUses();
    // Sets the mark, or clears it when the colour already bears that very mark.
    void ToggleMark(int32_t index, int32_t mark);
    void ClearMarks();
    // Available colours at (x, y - step i), then each colour's mark; used-up colours leave their
    // place empty but keep showing their mark.
    void Draw(Surface& surface) const;
    // The colour of the level whose row holds the screen point: its peg's place (empty or not)
    // and on to the right across the cursor and the mark; -1 elsewhere.
    int32_t ColourAt(int32_t pointX, int32_t pointY) const;

    PegType* pegs[MAX_COLOURS];
    int32_t uses[MAX_COLOURS];
    int32_t marks[MAX_COLOURS];
    int32_t x;
    int32_t y;
    int32_t step;
    int32_t colourCount;
    int32_t maxUses;
    PegType* blackMarker;
    PegType* whiteMarker;
    PegType* crossMarker;

private:
    bool InLevel(int32_t index) const { return index >= 0 && index < colourCount; }
};
