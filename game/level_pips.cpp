/*
 * Draws one sprite repeatedly along a line, spaced by step.
 */
#include "game/level_pips.h"

#include "gfx/sprite.h"

LevelPips::LevelPips(int32_t pipX, int32_t pipY, int32_t pipStep, int32_t isVertical)
    : sprite(nullptr), x(pipX), y(pipY), width(0), height(0), step(pipStep), value(0), vertical(isVertical) {}

void LevelPips::SetSprite(int32_t pipWidth, int32_t pipHeight, Sprite* pipSprite) {
    width = pipWidth;
    height = pipHeight;
    sprite = pipSprite;
}

void LevelPips::Draw(Surface& surface) const {
    // The bound is inclusive: value 0 draws one pip, value 3 draws four.
    for (int32_t i = 0; i <= value; ++i) {
        if (vertical != 0) {
            // Screen y grows downward, so a negative step makes the column climb.
            BlitKeyed(surface, x, y + step * i, width, height, sprite, nativeKeyColour, 0, 0);
        } else {
            BlitKeyed(surface, x + step * i, y, width, height, sprite, nativeKeyColour, 0, 0);
        }
    }
}
