// Sprites: pictures converted once, at start-up, from bitmap resources into blocks of native
// pixels, so that drawing never converts a colour. Includes the colour and blit operations that
// go with them.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/blit.h"
#include "gfx/colour.h"
#include "gfx/sprite_runs.h"
#include "platform/types.h"

class Surface;

// width x height native pixels, top row first, rows back to back. Made only by LoadSprite and
// never changed; its owner frees it with FreeSprite.
struct Sprite {
    uint16_t* pixels;  // null when the conversion was refused
    int32_t width;
    int32_t height;
    // Per row, the runs that a keyed blit with runs->Key() draws; null when not found (a keyed
    // blit with no runs, or another key, tests every pixel instead and draws the same).
    std::unique_ptr<SpriteRuns> runs;
};

// A new Sprite of the bitmap in the Surface's pixel form; null for a null handle or when the
// record cannot be allocated. A Sprite whose conversion failed comes back with null pixels and
// every blit of it is refused. The caller keeps the bitmap handle and deletes it.
Sprite* LoadSprite(const Surface& surface, HBITMAP bitmap);

// The sprite of bitmap resource `bitmapId` of the module: loads the bitmap, converts it with
// LoadSprite and deletes the bitmap again. Null when the bitmap is missing, as LoadSprite gives.
Sprite* LoadSpriteResource(HINSTANCE instance, const Surface& surface, uintptr_t bitmapId);

// Converts bottom-up 24-bit rows (blue, green, red; each row ((width + 3) / 4) * 4 pixels long)
// into a new top-row-first block of width x height native pixels; null when refused.
uint16_t* ConvertBitmapRows(const Surface& surface, int32_t width, int32_t height, const BYTE* rows);

// Finds the sprite's runs for the key its keyed blits will pass. LoadSprite does it for
// nativeKeyColour. 0 when the sprite has no pixels or the runs could not be allocated.
int SetSpriteKey(Sprite& sprite, uint32_t key);

// Frees the pixel block, then the record; nothing for null.
void FreeSprite(Sprite* sprite);
