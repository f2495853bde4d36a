#include "menu/list_cursor.h"

#include "gfx/sprite.h"

ListCursor::ListCursor(const Sprite* cursorSprite, int32_t width, int32_t height)
    : sprite(cursorSprite), cellWidth(width), cellHeight(height) {}

void ListCursor::Place(int32_t left, int32_t top, int32_t itemStep, int32_t itemCount, int32_t up) {
    x = left;
    y = top;
    step = itemStep;
    count = itemCount;
    upward = up;
    index = 0;
}

void ListCursor::Reset(int32_t newCount) {
    index = 0;
    if (newCount > 0) {
        count = newCount;
    }
}

void ListCursor::MoveUp(int32_t byIndex) {
    // In a column that grows downward, up on the screen is the previous index.
    if (byIndex == 0 && upward == 0) {
        MoveDown(1);
        return;
    }
    // An empty column has nowhere to go; the wrap below would divide by zero.
    if (count < 1) {
        index = 0;
        return;
    }
    index = (index + 1) % count;
}

void ListCursor::MoveDown(int32_t byIndex) {
    // In a column that grows downward, down on the screen is the next index.
    if (byIndex == 0 && upward == 0) {
        MoveUp(1);
        return;
    }
    if (count < 1) {
        index = 0;
        return;
    }
    if (index == 0) {
        index = count - 1;
    } else {
        index = (index - 1) % count;
    }
}

void ListCursor::Draw(Surface& surface) const {
    BlitKeyed(surface, x, ItemTop(index), cellWidth, cellHeight, sprite, nativeKeyColour, 0, 0);
}

int32_t ListCursor::ItemTop(int32_t item) const {
    return upward != 0 ? y - step * item : y + step * item;
}

int32_t ListCursor::ItemAt(int32_t pointX, int32_t pointY) const {
    if (pointX < x || pointX >= x + cellWidth) {
        return -1;
    }
    for (int32_t item = 0; item < count; ++item) {
        const int32_t top = ItemTop(item);
        if (pointY >= top && pointY < top + cellHeight) {
            return item;
        }
    }
    return -1;
}
