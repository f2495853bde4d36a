// The frame over the slot of the current row that the next colour goes into.
#pragma once

#include <cstdint>

class Surface;
struct Sprite;

class SlotCursor {
public:
    SlotCursor(Sprite* sprite, int32_t width, int32_t height);

    // Position over slot 0, distance between slots and number of slots; back to slot 0.
    void Place(int32_t x, int32_t y, int32_t step, int32_t slotCount);
    // Onto another row (its y - 1, to frame the pegs), at slot 0.
    void ResetToRow(int32_t y);
    // One slot right, from the last to the first; one slot left, from the first to the last.
    // Before Place gives it slots the cursor stays on slot 0.
    void Next();
    void Previous();
    // The sprite keyed at (x + step * index, y).
    void Draw(Surface& surface) const;
    // The slot whose frame holds the screen point, or -1.
    int32_t SlotAt(int32_t pointX, int32_t pointY) const;

    Sprite* sprite;  // not owned
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;
    int32_t step;
    int32_t slotCount;
    int32_t index;
};
