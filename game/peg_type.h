// A drawable peg: a sprite drawn at a fixed size, and the colour it stands for.
#pragma once

#include <cstdint>

class Surface;
struct Sprite;

class PegType {
public:
    PegType(Sprite* sprite, int32_t width, int32_t height, int32_t colourIndex);

    // Draws the sprite keyed at (x, y), clipped at the surface's edges; nothing without a sprite.
    void Draw(Surface& surface, int32_t x, int32_t y) const;

    Sprite* sprite;  // not owned; may be none
    int32_t width;
    int32_t height;
    int32_t colourIndex;  // 0-7 for code pegs; two code pegs are the same colour when these are equal
};
