// A picture of 0x00RRGGBB pixels, top row first, that dialogs are drawn into before the screen
// shows it. Every drawing call is clipped to the canvas and to the current clip rectangle, and
// takes coordinates relative to the current origin, so a control can be drawn in its own
// coordinates while the dialog scrolls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    const uint32_t* Pixels() const { return pixels.data(); }
    uint32_t PixelAt(int x, int y) const;  // absolute coordinates; 0 outside

    // Origin and clip work in absolute canvas coordinates; the clip never leaves the canvas.
    void SetOrigin(int x, int y);
    POINT Origin() const { return origin; }
    void SetClip(const RECT& clip);
    void ResetClip();
    RECT Clip() const { return clip; }

    void Fill(uint32_t rgb);
    // Replaces every pixel with width x height pixels from source.
    void Load(const uint32_t* source);
    void FillRect(const RECT& rect, uint32_t rgb);
    // Mixes rgb over the pixel with coverage alpha (0 leaves it, 255 replaces it).
    void BlendPixel(int x, int y, uint32_t rgb, int alpha);
    // Draws a block of 0xAARRGGBB pixels (pitch in pixels) at x, y, mixing by each pixel's alpha.
    void BlendImage(const uint32_t* argb, int imageWidth, int imageHeight, int pitch, int x, int y);

private:
    bool Visible(int absX, int absY) const;
    int width;
    int height;
    std::vector<uint32_t> pixels;
    POINT origin{0, 0};
    RECT clip;
};

// Mixes two 0x00RRGGBB colours: alpha 255 gives top, 0 gives bottom.
uint32_t MixRgb(uint32_t bottom, uint32_t top, int alpha);
