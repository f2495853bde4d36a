// The key pegs each guess row earned: one cell per row, beside it on the board.
#pragma once

#include <cstdint>

#include "game/guess_board.h"
#include "platform/types.h"

class PegType;
class Surface;
struct Sprite;

// Cells alternate between the right of the row (even rows) and its left (odd rows). Each stands
// one pixel above its row, except cell 3, which the board picture has level with its row.
constexpr int32_t FEEDBACK_CELL_X[GUESS_ROWS] = {112, 8, 112, 8, 112, 8, 112, 8, 112, 8};
constexpr int32_t FEEDBACK_CELL_Y[GUESS_ROWS] = {195, 179, 162, 146, 129, 112, 95, 79, 62, 46};

// Places of the 7 x 7 key pegs inside a cell, in fill order: lower left, lower right, upper left,
// upper right.
constexpr int32_t KEY_PEG_PLACES = 4;

class FeedbackCell {
public:
    FeedbackCell();

    void SetUp(int32_t cellWidth, int32_t cellHeight, PegType* white, PegType* black, Sprite* picture, int32_t cellX,
               int32_t cellY);
    // Stores the counts, kept within the cell's four places: each 0-4, and whites no more than
    // the places the blacks leave.
    void SetCounts(int32_t blackCount, int32_t whiteCount);
    // Position of a key peg place 0-3; a place outside that gives the cell's own corner.
    POINT KeyPegPosition(int32_t place) const;
    // The cell picture, then the black pegs from place 0 and the white pegs after them.
    void Draw(Surface& surface) const;

    Sprite* background;  // not owned
    PegType* whitePeg;   // not owned
    PegType* blackPeg;   // not owned
    int32_t whites;
    int32_t blacks;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

class FeedbackBoard {
public:
    FeedbackBoard();

    // Every cell gets the size, the key pegs and the picture, and its place from the cell table.
    void SetUp(int32_t cellWidth, int32_t cellHeight, PegType* black, PegType* white, Sprite* picture);
    void SetCounts(int32_t blackCount, int32_t whiteCount);
    // Sets the current cell; an index outside 0-9 is ignored.
    void SetCurrentCell(int32_t index);
    // As GuessBoard::Advance, on the current cell.
    int32_t Advance();
    // Every count 0 and back to cell 0.
    void Clear();
    // Cells 0 to the current one, in that order.
    void Draw(Surface& surface) const;

    int32_t cellCount;
    int32_t currentCell;
    FeedbackCell cells[GUESS_ROWS];
};
