/*
 * Draws a sprite at the peg's stored size, starting from its top left corner and leaving out
 * nativeKeyColour pixels.
 */
#include "game/peg_type.h"

#include "gfx/sprite.h"

PegType::PegType(Sprite* picture, int32_t pegWidth, int32_t pegHeight, int32_t colour)
    : sprite(picture), width(pegWidth), height(pegHeight), colourIndex(colour) {}

void PegType::Draw(Surface& surface, int32_t x, int32_t y) const {
    if (sprite == nullptr) {
        return;
    }
    BlitKeyed(surface, x, y, width, height, sprite, nativeKeyColour, 0, 0);
}
