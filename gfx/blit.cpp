#include "gfx/blit.h"

#include <cstddef>
#include <cstring>

#include "gfx/colour.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

int Blit(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Sprite* sprite,
         int32_t sourceX, int32_t sourceY, uint32_t key) {
    if (destination.origin == nullptr || sprite == nullptr || sprite->pixels == nullptr) {
        return 0;
    }
    if (width <= 0 || height <= 0) {
        return 0;
    }
    if (sourceX < 0 || sourceY < 0) {
        return 0;
    }
    // Tested before clipping: a rectangle reaching past the Sprite is refused even where the
    // Surface's edge would have cut the excess away. Sums are formed wide so they cannot wrap.
    if (int64_t{width} + sourceX > sprite->width || int64_t{height} + sourceY > sprite->height) {
        return 0;
    }
    const int64_t surfaceWidth = destination.props.cxWidth;
    const int64_t surfaceHeight = destination.props.cyHeight;
    if (x > surfaceWidth || y > surfaceHeight) {
        return 1;
    }

    int64_t left = x;
    int64_t top = y;
    int64_t columns = width;
    int64_t rows = height;
    int64_t fromX = sourceX;
    int64_t fromY = sourceY;
    if (left < 0) {
        columns += left;
        fromX -= left;
        left = 0;
    }
    if (top < 0) {
        rows += top;
        fromY -= top;
        top = 0;
    }
    if (columns > surfaceWidth - left) {
        columns = surfaceWidth - left;
    }
    if (rows > surfaceHeight - top) {
        rows = surfaceHeight - top;
    }
    if (destination.props.cBPP != 16) {
        return 0;
    }
    // A rectangle wholly left of or above the surface is clipped to nothing: done, nothing drawn.
    if (rows <= 0 || columns <= 0) {
        return 1;
    }

    // Walked by offsets from origin so that a rotated layout (negative steps) never forms a
    // pointer outside the block; only on-screen offsets are dereferenced.
    const ptrdiff_t xStep = destination.xStep;
    const ptrdiff_t yStep = destination.yStep;
    ptrdiff_t rowStart = static_cast<ptrdiff_t>(left) * xStep + static_cast<ptrdiff_t>(top) * yStep;
    // The source row is kept as an index and made a pointer only for rows that are drawn, so no
    // pointer ever steps past the sprite's last row.
    const uint16_t* const pixels = sprite->pixels;
    ptrdiff_t sourceRow = static_cast<ptrdiff_t>(fromY) * sprite->width + fromX;
    uint16_t* const origin = destination.origin;
    const size_t count = static_cast<size_t>(columns);
    for (int64_t row = 0; row < rows; ++row) {
        const uint16_t* const source = pixels + sourceRow;
        if (xStep == 1) {
            // The usual layout: a row of the screen is a run of memory, copied as one.
            uint16_t* const target = origin + rowStart;
            if (key == NO_KEY) {
                std::memcpy(target, source, count * sizeof(uint16_t));
            } else {
                // Written as a select that keeps what is there, so an optimised build vectorises it.
                const uint16_t transparent = static_cast<uint16_t>(key);
                for (size_t column = 0; column < count; ++column) {
                    const uint16_t pixel = source[column];
                    target[column] = pixel != transparent ? pixel : target[column];
                }
            }
        } else {
            ptrdiff_t offset = rowStart;
            for (size_t column = 0; column < count; ++column) {
                const uint16_t pixel = source[column];
                if (key == NO_KEY || pixel != key) {
                    origin[offset] = pixel;
                }
                offset += xStep;
            }
        }
        rowStart += yStep;
        sourceRow += sprite->width;
    }
    return 1;
}

int BlitOpaque(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Sprite* sprite,
               int32_t sourceX, int32_t sourceY) {
    return Blit(destination, x, y, width, height, sprite, sourceX, sourceY, NO_KEY);
}

int BlitKeyed(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Sprite* sprite,
              uint32_t key, int32_t sourceX, int32_t sourceY) {
    return Blit(destination, x, y, width, height, sprite, sourceX, sourceY, key);
}

int PutPixel(Surface& surface, int32_t x, int32_t y, uint32_t colour) {
    if (surface.origin == nullptr) {
        return 0;
    }
    // Unsigned comparison: a negative coordinate becomes huge and is refused with the far edges.
    if (static_cast<uint32_t>(x) >= surface.props.cxWidth || static_cast<uint32_t>(y) >= surface.props.cyHeight) {
        return 0;
    }
    if (surface.props.cBPP != 16) {
        return 0;
    }
    surface.origin[static_cast<ptrdiff_t>(x) * surface.xStep + static_cast<ptrdiff_t>(y) * surface.yStep] =
        static_cast<uint16_t>(colour);
    return 1;
}
