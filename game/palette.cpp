/*
 * Keeps a peg, a use count and a mark for each colour in parallel tables that share one index.
 * SetUp fills them and fixes colourCount, which bounds the later loops and index checks.
 * TakeColour and ReturnColour then move the use counts until ResetUses clears them, while marks
 * change independently. Draw and ColourAt both place colour i at y - step * i, so a point is
 * matched against the row as drawn.
 */
#include "game/palette.h"

#include "game/peg_type.h"

Palette::Palette(int32_t columnX, int32_t columnY, int32_t columnStep)
    : x(columnX),
      y(columnY),
      step(columnStep),
      colourCount(6),
      maxUses(1),
      blackMarker(nullptr),
      whiteMarker(nullptr),
      crossMarker(nullptr) {
    for (int32_t i = 0; i < MAX_COLOURS; ++i) {
        pegs[i] = nullptr;
        uses[i] = 0;
        marks[i] = MARK_NONE;
    }
}

void Palette::SetUp(const ColourSet& colourSet, int32_t n, int32_t maxUsesPerRow) {
    // The tables hold eight colours; a larger count would run past them.
    if (n < 0) {
        n = 0;
    } else if (n > MAX_COLOURS) {
        n = MAX_COLOURS;
    }
    // Must come before the loop: SetPeg drops indexes at or past colourCount, so a larger n would
    // lose its last pegs.
    colourCount = n;
    maxUses = maxUsesPerRow;
    for (int32_t i = 0; i < n; ++i) {
        SetPeg(i, colourSet.codePegs[i]);
    }
    blackMarker = colourSet.blackKeyPeg;
    whiteMarker = colourSet.whiteKeyPeg;
    crossMarker = colourSet.crossMarkerPeg;
    for (int32_t i = 0; i < n; ++i) {
        marks[i] = MARK_NONE;
    }
}

void Palette::SetPeg(int32_t index, PegType* peg) {
    if (!InLevel(index)) {
        return;
    }
    pegs[index] = peg;
    uses[index] = 0;
}

PegType* Palette::TakeColour(int32_t index, bool commit) {
    // With maxUses 1, the first committed take raises the count to 1 and the next call returns
    // nullptr.
    if (!InLevel(index) || uses[index] >= maxUses) {
        return nullptr;
    }
    PegType* peg = pegs[index];
    if (peg != nullptr && commit) {
        ++uses[index];
    }
    return peg;
}

void Palette::ReturnColour(int32_t index) {
    if (!InLevel(index) || uses[index] <= 0) {
        return;
    }
    --uses[index];
}

void Palette::ResetUses() {
    for (int32_t i = 0; i < colourCount; ++i) {
        uses[i] = 0;
    }
}

void Palette::ToggleMark(int32_t index, int32_t mark) {
    if (!InLevel(index)) {
        return;
    }
    // A different mark replaces the old one: MARK_BLACK on a colour bearing MARK_WHITE gives
    // MARK_BLACK, and repeating it gives MARK_NONE.
    marks[index] = marks[index] == mark ? MARK_NONE : mark;
}

void Palette::ClearMarks() {
    for (int32_t i = 0; i < colourCount; ++i) {
        marks[i] = MARK_NONE;
    }
}

int32_t Palette::ColourAt(int32_t pointX, int32_t pointY) const {
    // Without a cross marker the clickable strip ends just before MARK_X.
    const int32_t right = MARK_X + (crossMarker != nullptr ? crossMarker->width : 0);
    for (int32_t i = 0; i < colourCount; ++i) {
        const int32_t top = y - step * i;
        if (pegs[i] != nullptr && pointX >= x && pointX < right && pointY >= top && pointY < top + pegs[i]->height) {
            return i;
        }
    }
    return -1;
}

void Palette::Draw(Surface& surface) const {
    for (int32_t i = 0; i < colourCount; ++i) {
        if (uses[i] < maxUses && pegs[i] != nullptr) {
            pegs[i]->Draw(surface, x, y - step * i);
        }
        const PegType* marker = nullptr;
        if (marks[i] == MARK_WHITE) {
            marker = whiteMarker;
        } else if (marks[i] == MARK_BLACK) {
            marker = blackMarker;
        } else if (marks[i] == MARK_CROSS) {
            marker = crossMarker;
        }
        if (marker != nullptr) {
            marker->Draw(surface, MARK_X, MARK_Y - MARK_STEP * i);
        }
    }
}
