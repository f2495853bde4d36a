// A cursor sprite over a column of equally spaced items, moving with wrap-around. Serves the
// menu lines (item 0 at the top, growing downward) and the game's palette (item 0 at the bottom,
// growing upward); what the items mean is up to the owner, which reads index.
#pragma once

#include <cstdint>

class Surface;
struct Sprite;

class ListCursor {
public:
    // The sprite is not owned. Place is called next, before any other operation.
    ListCursor(const Sprite* cursorSprite, int32_t width, int32_t height);

    // Puts item 0 at (left, top), items step pixels apart, above item 0 when up is nonzero.
    void Place(int32_t left, int32_t top, int32_t itemStep, int32_t itemCount, int32_t up);
    // Back to item 0; a positive newCount also replaces count.
    void Reset(int32_t newCount);
    // One item up or down on the screen, wrapping. byIndex 1 means index + 1 (MoveUp) or
    // index - 1 (MoveDown) whatever the column's direction; callers outside pass 0.
    void MoveUp(int32_t byIndex);
    void MoveDown(int32_t byIndex);
    // Keyed blit of the cursor cell over the current item.
    void Draw(Surface& surface) const;
    // The item whose cursor cell holds the screen point, or -1 (the gap between cells included).
    int32_t ItemAt(int32_t pointX, int32_t pointY) const;

    const Sprite* sprite;
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t x = 0;
    int32_t y = 0;
    int32_t step = 0;
    int32_t count = 0;
    int32_t index = 0;
    int32_t upward = 0;

private:
    int32_t ItemTop(int32_t item) const;
};
