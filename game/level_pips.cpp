#include "game/level_pips.h"

#include "game/stored_values.h"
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

// The saved game (game/stored_values.h).
int LevelPips::SaveLevel(HKEY key, bool none) const {
    const DWORD level = none ? static_cast<DWORD>(LEVEL_NONE) : static_cast<DWORD>(value);
    return storedValues::WriteNumber(key, storedValues::LEVEL, level);
}

int LevelPips::LoadLevel(HKEY key, bool apply) {
    DWORD level = 0;
    if (!storedValues::ReadNumber(key, storedValues::LEVEL, level)) {
        return 0;
    }
    if (level == static_cast<DWORD>(LEVEL_NONE)) {
        return 0;
    }
    // Only 0-3 are ever stored for a game to resume; any other number comes from a damaged store.
    // Such a game still resumes, played as level 0 as the game plays any level it does not have,
    // so no level outside the column's four pips reaches the board.
    if (apply) {
        value = level <= static_cast<DWORD>(MAX_LEVEL) ? static_cast<int32_t>(level) : 0;
    }
    return 1;
}
