// Small helpers for the board-part tests: a 176 x 220 surface to draw into, and hand-made sprites
// whose pixels say where they were drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "gfx/colour.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "platform/gapi.h"

namespace rulesTest {

typedef std::pair<int32_t, int32_t> Spot;  // (x, y)

inline GXDisplayProperties Display565() {
    return GXDisplayProperties{176, 220, 2, 352, 16, kfDirect565};
}

// A back buffer of the handset's shape, cleared to 0, with the key colour in force.
class Canvas {
public:
    Canvas() : surface(Display565()) {
        surface.AllocateBuffer();
        nativeKeyColour = ToNativeColour(surface, KEY_COLOUR);
    }

    uint16_t At(int32_t x, int32_t y) const { return surface.origin[x * surface.xStep + y * surface.yStep]; }

    // Every pixel holding value, in reading order (top to bottom, left to right).
    std::vector<Spot> Find(uint16_t value) const {
        std::vector<Spot> spots;
        for (int32_t y = 0; y < 220; ++y) {
            for (int32_t x = 0; x < 176; ++x) {
                if (At(x, y) == value) {
                    spots.emplace_back(x, y);
                }
            }
        }
        return spots;
    }

    // Pixels that are no longer 0.
    int32_t CountDrawn() const {
        int32_t drawn = 0;
        for (int32_t y = 0; y < 220; ++y) {
            for (int32_t x = 0; x < 176; ++x) {
                drawn += At(x, y) != 0 ? 1 : 0;
            }
        }
        return drawn;
    }

    Surface surface;
};

// A sprite owned by the test. Marker: only its top-left pixel has a colour, the rest is key, so
// each blit of it leaves exactly one pixel where the sprite's corner landed. Solid: all one colour.
class TestSprite {
public:
    TestSprite(int32_t width, int32_t height, uint16_t colour, bool marker = true)
        : pixels(static_cast<size_t>(width * height), marker ? PackColour(kfDirect565, KEY_COLOUR) : colour) {
        pixels[0] = colour;
        sprite = Sprite{pixels.data(), width, height};
    }
    Sprite* get() { return &sprite; }

private:
    std::vector<uint16_t> pixels;
    Sprite sprite;
};

inline std::vector<Spot> Sorted(std::vector<Spot> spots) {
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return spots;
}

}  // namespace rulesTest
