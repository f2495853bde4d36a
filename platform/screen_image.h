// What the screen shows: the 176 x 220 picture, 0x00RRGGBB, top row first. GXEndDraw writes the
// game's frames into it; dialogs paint over it; the hosts show it and `shot` saves it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen_size.h"

class ScreenImage {
public:
    static constexpr int WIDTH = SCREEN_WIDTH;
    static constexpr int HEIGHT = SCREEN_HEIGHT;

    ScreenImage() : pixels(WIDTH * HEIGHT, 0) {}

    uint32_t* Pixels() { return pixels.data(); }
    const uint32_t* Pixels() const { return pixels.data(); }
    // Out-of-range reads give black and out-of-range writes are dropped.
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t rgb);
    void Fill(uint32_t rgb);

private:
    std::vector<uint32_t> pixels;
};
