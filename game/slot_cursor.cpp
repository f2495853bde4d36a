/*
 * Steps a frame along equally spaced slots of one row and maps points back to slots. Place must
 * supply the slot count first; until then SlotAt returns -1. ResetToRow changes only y and index,
 * so x, step and slotCount carry over between rows.
 */
#include "game/slot_cursor.h"

#include "gfx/sprite.h"

SlotCursor::SlotCursor(Sprite* cursorSprite, int32_t cursorWidth, int32_t cursorHeight)
    : sprite(cursorSprite), width(cursorWidth), height(cursorHeight), x(0), y(0), step(0), slotCount(0), index(0) {}

void SlotCursor::Place(int32_t newX, int32_t newY, int32_t newStep, int32_t slots) {
    x = newX;
    y = newY;
    step = newStep;
    slotCount = slots;
    index = 0;
}

void SlotCursor::ResetToRow(int32_t newY) {
    y = newY;
    index = 0;
}

void SlotCursor::Next() {
    if (slotCount <= 0) {
        index = 0;
        return;
    }
    index = (index + 1) % slotCount;
}

void SlotCursor::Previous() {
    if (slotCount <= 0) {
        index = 0;
        return;
    }
    // With 4 slots, index 0 goes to 3; (index - 1) % 4 would give -1 in C++.
    index = index <= 0 ? slotCount - 1 : index - 1;
}

int32_t SlotCursor::SlotAt(int32_t pointX, int32_t pointY) const {
    if (pointY < y || pointY >= y + height) {
        return -1;
    }
    for (int32_t slot = 0; slot < slotCount; ++slot) {
        const int32_t left = x + step * slot;
        if (pointX >= left && pointX < left + width) {
            return slot;
        }
    }
    return -1;
}

void SlotCursor::Draw(Surface& surface) const {
    BlitKeyed(surface, x + step * index, y, width, height, sprite, nativeKeyColour, 0, 0);
}
