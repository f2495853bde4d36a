#include "gfx/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gfx/colour.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace {

// The part of a blit left after clipping: where its first pixel lands (an offset from the
// destination's origin), and the sprite rectangle it draws.
struct Rows {
    ptrdiff_t target;
    int32_t fromX;
    int32_t fromY;
    int32_t columns;
    int32_t rows;
};

// Copies count pixels between blocks that do not overlap. Runs are short (a peg's row is 7 to 14
// pixels), so they are moved in two overlapping fixed-size words rather than through a call.
inline void CopyRun(uint16_t* to, const uint16_t* from, size_t count) {
    if (count >= 8) {
        if (count <= 16) {
            std::memcpy(to, from, 16);
            std::memcpy(to + count - 8, from + count - 8, 16);
        } else {
            std::memcpy(to, from, count * sizeof(uint16_t));
        }
    } else if (count >= 4) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 4, from + count - 4, 8);
    } else if (count >= 2) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 2, from + count - 2, 4);
    } else if (count == 1) {
        *to = *from;
    }
}

// Writes count pixels from `from` to offsets target, target + xStep, ... of the destination.
inline void CopyPixels(uint16_t* origin, ptrdiff_t target, ptrdiff_t xStep, const uint16_t* from, size_t count) {
    if (xStep == 1) {
        CopyRun(origin + target, from, count);
        return;
    }
    for (size_t column = 0; column < count; ++column) {
        origin[target] = from[column];
        target += xStep;
    }
}

// The copies other than the narrow selected rows are kept out of Blit (noinline), so that the
// path most of a game frame's blits take is not compiled around their registers and spills.

// The source row is kept as an index and made a pointer only for rows that are drawn, so no
// pointer ever steps past the sprite's last row.
__attribute__((noinline)) void CopyOpaque(Surface& destination, const Sprite& sprite, const Rows& part) {
    ptrdiff_t target = part.target;
    ptrdiff_t sourceRow = static_cast<ptrdiff_t>(part.fromY) * sprite.width + part.fromX;
    for (int32_t row = 0; row < part.rows; ++row) {
        CopyPixels(destination.origin, target, destination.xStep, sprite.pixels + sourceRow,
                   static_cast<size_t>(part.columns));
        target += destination.yStep;
        sourceRow += sprite.width;
    }
}

// Each row copies only its runs, cut to the clipped columns: no pixel is tested. Everything the
// loop reads is held in locals first: the copies write through char-sized stores, which could
// alias any field and would make the compiler reload them after every run.
__attribute__((noinline)) void CopyRuns(Surface& destination, const Sprite& sprite, const Rows& part) {
    uint16_t* const origin = destination.origin;
    const ptrdiff_t xStep = destination.xStep;
    const ptrdiff_t yStep = destination.yStep;
    const uint16_t* const pixels = sprite.pixels;
    const ptrdiff_t width = sprite.width;
    const SpriteRun* const runs = sprite.runs->Runs();
    const int32_t* const rowFirst = sprite.runs->RowFirst();
    const int32_t fromX = part.fromX;
    const int32_t end = part.fromX + part.columns;
    const int32_t lastRow = part.fromY + part.rows;
    ptrdiff_t target = part.target;
    if (xStep == 1 && fromX == 0 && part.columns == width) {
        // The usual blit: whole rows of the sprite on rows of memory, so the runs need no cutting.
        for (int32_t row = part.fromY; row < lastRow; ++row) {
            uint16_t* const to = origin + target;
            const uint16_t* const line = pixels + row * width;
            const int32_t stop = rowFirst[row + 1];
            for (int32_t index = rowFirst[row]; index < stop; ++index) {
                const SpriteRun run = runs[index];
                CopyRun(to + run.start, line + run.start, static_cast<size_t>(run.length));
            }
            target += yStep;
        }
        return;
    }
    for (int32_t row = part.fromY; row < lastRow; ++row) {
        const uint16_t* const line = pixels + row * width;
        const int32_t stop = rowFirst[row + 1];
        for (int32_t index = rowFirst[row]; index < stop; ++index) {
            const SpriteRun run = runs[index];
            if (run.start >= end) {
                break;  // runs lie left to right
            }
            const int32_t first = std::max(run.start, fromX);
            const int32_t last = std::min(run.start + run.length, end);
            if (first < last) {
                CopyPixels(origin, target + (first - fromX) * xStep, xStep, line + first,
                           static_cast<size_t>(last - first));
            }
        }
        target += yStep;
    }
}

// A key the sprite has no runs for: every pixel is compared with it.
__attribute__((noinline)) void CopyKeyed(Surface& destination, const Sprite& sprite, const Rows& part, uint16_t key) {
    uint16_t* const origin = destination.origin;
    const ptrdiff_t xStep = destination.xStep;
    ptrdiff_t target = part.target;
    ptrdiff_t sourceRow = static_cast<ptrdiff_t>(part.fromY) * sprite.width + part.fromX;
    for (int32_t row = 0; row < part.rows; ++row) {
        const uint16_t* const source = sprite.pixels + sourceRow;
        if (xStep == 1) {
            // Written as a select that keeps what is there, so an optimised build vectorises it.
            uint16_t* const line = origin + target;
            for (int32_t column = 0; column < part.columns; ++column) {
                const uint16_t pixel = source[column];
                line[column] = pixel != key ? pixel : line[column];
            }
        } else {
            ptrdiff_t offset = target;
            for (int32_t column = 0; column < part.columns; ++column) {
                if (source[column] != key) {
                    origin[offset] = source[column];
                }
                offset += xStep;
            }
        }
        target += destination.yStep;
        sourceRow += sprite.width;
    }
}

// Eight or four pixels in one register (SSE2 on x86-64, NEON on ARM, plain words elsewhere). The
// lanes are signed only so that a comparison gives back the same type.
using Lanes8 = int16_t __attribute__((vector_size(16)));
using Lanes4 = int16_t __attribute__((vector_size(8)));

template <typename Lanes>
inline Lanes LoadLanes(const uint16_t* from) {
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

template <typename Lanes>
inline void StoreLanes(uint16_t* to, Lanes lanes) {
    std::memcpy(to, &lanes, sizeof lanes);
}

// The source's pixels where they are not the key, the destination's where they are.
template <typename Lanes>
inline Lanes Select(Lanes to, Lanes from, Lanes key) {
    const Lanes keep = from == key;  // all ones in a lane that equals the key
    return (to & keep) | (from & ~keep);
}

// One row of count pixels, count at least one window: whole windows from the left, and a last
// window ending at the row's end that may overlap the one before it. Writing a selected pixel twice
// gives it the same value, so the overlap needs no care, but the last window's destination is read
// before anything is written: read after an overlapping store, it would wait for that store.
template <typename Lanes>
inline void SelectRow(uint16_t* to, const uint16_t* from, int32_t count, Lanes key) {
    constexpr int32_t LANES = sizeof(Lanes) / sizeof(uint16_t);
    const int32_t last = count - LANES;
    const Lanes lastTo = LoadLanes<Lanes>(to + last);
    for (int32_t column = 0; column < last; column += LANES) {
        StoreLanes(to + column, Select(LoadLanes<Lanes>(to + column), LoadLanes<Lanes>(from + column), key));
    }
    StoreLanes(to + last, Select(lastTo, LoadLanes<Lanes>(from + last), key));
}

// Keyed blits up to this wide on rows of memory select their pixels in registers, whatever the key:
// a fixed handful of operations a row, where a row's runs each cost a copy of their own. Wider
// ones (menu pictures, banners), whose runs are long, copy runs.
constexpr int32_t SELECTED_COLUMNS = 16;

// As in CopyRuns, everything the loop reads is held in locals first, since the stores could alias
// any field.
template <typename Lanes>
void SelectRows(Surface& destination, const Sprite& sprite, const Rows& part, uint16_t key) {
    const Lanes keyLanes = Lanes{} + static_cast<int16_t>(key);
    uint16_t* const origin = destination.origin;
    const ptrdiff_t yStep = destination.yStep;
    const ptrdiff_t width = sprite.width;
    const int32_t columns = part.columns;
    const uint16_t* const pixels = sprite.pixels + part.fromX;
    ptrdiff_t target = part.target;
    const int32_t lastRow = part.fromY + part.rows;
    // Unrolled: a row is only a dozen or so operations, of which the loop's own were a good share.
#pragma GCC unroll 4
    for (int32_t row = part.fromY; row < lastRow; ++row) {
        SelectRow(origin + target, pixels + row * width, columns, keyLanes);
        target += yStep;
    }
}

// Keyed rows on rows of memory (xStep 1) no wider than SELECTED_COLUMNS.
void SelectKeyed(Surface& destination, const Sprite& sprite, const Rows& part, uint16_t key) {
    if (part.columns >= 8) {
        SelectRows<Lanes8>(destination, sprite, part, key);
    } else if (part.columns >= 4) {
        SelectRows<Lanes4>(destination, sprite, part, key);
    } else {
        CopyKeyed(destination, sprite, part, key);
    }
}

}  // namespace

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
    const ptrdiff_t rowStart = static_cast<ptrdiff_t>(left) * xStep + static_cast<ptrdiff_t>(top) * yStep;
    const Rows clipped{rowStart, static_cast<int32_t>(fromX), static_cast<int32_t>(fromY),
                       static_cast<int32_t>(columns), static_cast<int32_t>(rows)};
    if (key == NO_KEY || key > 0xFFFF) {
        // No pixel, read as a 16-bit number, can equal a key above 0xFFFF: all are drawn.
        CopyOpaque(destination, *sprite, clipped);
    } else if (xStep == 1 && columns <= SELECTED_COLUMNS) {
        SelectKeyed(destination, *sprite, clipped, static_cast<uint16_t>(key));
    } else if (sprite->runs != nullptr && sprite->runs->Key() == key) {
        CopyRuns(destination, *sprite, clipped);
    } else {
        CopyKeyed(destination, *sprite, clipped, static_cast<uint16_t>(key));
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
