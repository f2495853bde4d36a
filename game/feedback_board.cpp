/*
 * Turns the black and white counts of a scored guess into small pegs drawn beside its row. The
 * board hands counts to whichever cell is current, so the right cell must be selected before they
 * are set; the cell stores them in range, and drawing later derives each peg's place from the
 * counts alone. SetUp must run before the first Draw, since it supplies the pictures and
 * positions.
 */
#include "game/feedback_board.h"

#include "game/peg_type.h"
#include "gfx/sprite.h"

FeedbackCell::FeedbackCell()
    : background(nullptr),
      whitePeg(nullptr),
      blackPeg(nullptr),
      whites(0),
      blacks(0),
      x(0),
      y(0),
      width(0),
      height(0) {}

void FeedbackCell::SetUp(int32_t cellWidth, int32_t cellHeight, PegType* white, PegType* black, Sprite* picture,
                         int32_t cellX, int32_t cellY) {
    width = cellWidth;
    height = cellHeight;
    whitePeg = white;
    blackPeg = black;
    background = picture;
    x = cellX;
    y = cellY;
}

void FeedbackCell::SetCounts(int32_t blackCount, int32_t whiteCount) {
    if (blackCount < 0) {
        blackCount = 0;
    } else if (blackCount > KEY_PEG_PLACES) {
        blackCount = KEY_PEG_PLACES;
    }
    // Blacks must be settled first, as they set the limit here: 3 blacks and 2 whites are stored
    // as 3 and 1.
    if (whiteCount < 0) {
        whiteCount = 0;
    } else if (whiteCount > KEY_PEG_PLACES - blackCount) {
        whiteCount = KEY_PEG_PLACES - blackCount;
    }
    blacks = blackCount;
    whites = whiteCount;
}

POINT FeedbackCell::KeyPegPosition(int32_t place) const {
    switch (place) {
        case 0:
            return POINT{x - 2, y + 6};
        case 1:
            return POINT{x + 8, y + 6};
        case 2:
            return POINT{x - 2, y - 2};
        case 3:
            return POINT{x + 8, y - 2};
        default:
            return POINT{x, y};
    }
}

void FeedbackCell::Draw(Surface& surface) const {
    BlitKeyed(surface, x, y, width, height, background, nativeKeyColour, 0, 0);
    for (int32_t i = 0; i < blacks; ++i) {
        if (blackPeg != nullptr) {
            const POINT place = KeyPegPosition(i);
            blackPeg->Draw(surface, place.x, place.y);
        }
    }
    for (int32_t j = 0; j < whites; ++j) {
        if (whitePeg != nullptr) {
            // Whites continue where the blacks stop: with 2 blacks, the first white takes place 2,
            // upper left.
            const POINT place = KeyPegPosition(blacks + j);
            whitePeg->Draw(surface, place.x, place.y);
        }
    }
}

FeedbackBoard::FeedbackBoard() : cellCount(GUESS_ROWS), currentCell(0) {}

void FeedbackBoard::SetUp(int32_t cellWidth, int32_t cellHeight, PegType* black, PegType* white, Sprite* picture) {
    for (int32_t i = 0; i < GUESS_ROWS; ++i) {
        // The cell takes white before black, the reverse of this method's own order.
        cells[i].SetUp(cellWidth, cellHeight, white, black, picture, FEEDBACK_CELL_X[i], FEEDBACK_CELL_Y[i]);
    }
}

void FeedbackBoard::SetCounts(int32_t blackCount, int32_t whiteCount) {
    cells[currentCell].SetCounts(blackCount, whiteCount);
}

void FeedbackBoard::SetCurrentCell(int32_t index) {
    if (index < 0 || index >= cellCount) {
        return;
    }
    currentCell = index;
}

int32_t FeedbackBoard::Advance() {
    // From cell 8 this moves to 9 and returns 9; from 9 it returns -1 and stays.
    if (currentCell >= cellCount - 1) {
        return -1;
    }
    return ++currentCell;
}

void FeedbackBoard::Clear() {
    // Draw includes the current cell before its row is scored, so old counts left here would
    // reappear in the next game.
    for (FeedbackCell& cell : cells) {
        cell.blacks = 0;
        cell.whites = 0;
    }
    currentCell = 0;
}

void FeedbackBoard::Draw(Surface& surface) const {
    for (int32_t i = 0; i <= currentCell; ++i) {
        cells[i].Draw(surface);
    }
}
