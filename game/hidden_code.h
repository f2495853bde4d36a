// The code the player must find: a code row that stays under a cover picture until it is revealed.
#pragma once

#include <cstdint>

#include "game/code_row.h"

class Surface;
struct Sprite;

class HiddenCode : public CodeRow {
public:
    HiddenCode(int32_t coverWidth, int32_t coverHeight);

    // Stores the cover, hides the code and places the row.
    void SetUp(Sprite* cover, int32_t x, int32_t y, int32_t step);
    // 1 shows the code, 0 hides it.
    void SetRevealed(int32_t flag) { revealed = flag; }
    // The pegs once revealed; until then only the cover, drawn opaque over the row.
    void Draw(Surface& surface) const;

    int32_t revealed;
    Sprite* coverSprite;  // not owned
    int32_t coverWidth;
    int32_t coverHeight;
};
