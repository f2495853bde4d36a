// The ways into a Surface: rectangles of a Sprite, opaque or colour-keyed, and single pixels.
// Positions are screen pixels (origin top left, x right, y down) whatever the frame buffer's
// orientation; the Surface's steps map them to memory.
#pragma once

#include <cstdint>

class Surface;
struct Sprite;

// Copies the width x height rectangle at (sourceX, sourceY) of the Sprite to (x, y), clipped at
// the Surface's edges; source pixels equal to key are skipped (NO_KEY: none are). The rectangle
// must lie wholly inside the Sprite. 1 when done (also when nothing was inside the Surface),
// 0 when refused.
int Blit(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Sprite* sprite,
         int32_t sourceX, int32_t sourceY, uint32_t key);

// Blit with every pixel drawn.
int BlitOpaque(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Sprite* sprite,
               int32_t sourceX, int32_t sourceY);

// Blit leaving out the key pixels. The key comes before the source position here.
int BlitKeyed(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Sprite* sprite,
              uint32_t key, int32_t sourceX, int32_t sourceY);

// Sets one pixel to the low 16 bits of colour (a native pixel). 1 set, 0 refused (off the Surface
// or no pixels).
int PutPixel(Surface& surface, int32_t x, int32_t y, uint32_t colour);
