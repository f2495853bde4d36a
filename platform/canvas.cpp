/*
 * Keeps a pixel grid and writes colours into it, either whole or through a clip rectangle. SetClip
 * and ResetClip keep the clip inside the grid, and FillRect and BlendPixel rely on that instead of
 * checking the grid's edges themselves. Both add the origin first, then compare with the clip in
 * absolute coordinates.
 */
#include "platform/canvas.h"

#include <algorithm>

Canvas::Canvas(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height, 0xFFFFFF) {
    // The clip has no initial value of its own, so it must be set here before anything is drawn.
    ResetClip();
}

uint32_t Canvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return pixels[static_cast<size_t>(y) * width + x];
}

void Canvas::SetOrigin(int x, int y) {
    origin = POINT{x, y};
}

void Canvas::SetClip(const RECT& r) {
    clip.left = std::clamp<LONG>(r.left, 0, width);
    clip.top = std::clamp<LONG>(r.top, 0, height);
    // The lower bound is the left edge already clamped, so a reversed or outlying rectangle
    // becomes empty: on width 176, left 200 and right 50 both give 176.
    clip.right = std::clamp<LONG>(r.right, clip.left, width);
    clip.bottom = std::clamp<LONG>(r.bottom, clip.top, height);
}

void Canvas::ResetClip() {
    clip = RECT{0, 0, width, height};
}

bool Canvas::Visible(int absX, int absY) const {
    return absX >= clip.left && absX < clip.right && absY >= clip.top && absY < clip.bottom;
}

// Covers the whole canvas, whatever the clip and origin are.
void Canvas::Fill(uint32_t rgb) {
    std::fill(pixels.begin(), pixels.end(), rgb & 0xFFFFFF);
}

// A null source leaves the picture unchanged. Values are copied unmasked, so their top byte should
// already be zero.
void Canvas::Load(const uint32_t* source) {
    if (source != nullptr) {
        std::copy(source, source + pixels.size(), pixels.begin());
    }
}

void Canvas::FillRect(const RECT& rect, uint32_t rgb) {
    const int left = std::max<int>(rect.left + origin.x, clip.left);
    const int top = std::max<int>(rect.top + origin.y, clip.top);
    const int right = std::min<int>(rect.right + origin.x, clip.right);
    const int bottom = std::min<int>(rect.bottom + origin.y, clip.bottom);
    for (int y = top; y < bottom; ++y) {
        // A rectangle beside the clip gives right below left, so the count is held at 0.
        std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width + left, std::max(right - left, 0),
                    rgb & 0xFFFFFF);
    }
}

uint32_t MixRgb(uint32_t bottom, uint32_t top, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int b = static_cast<int>((bottom >> shift) & 0xFF);
        const int t = static_cast<int>((top >> shift) & 0xFF);
        // Rounded division by 255 keeps full coverage exact and mixes symmetrically.
        const int v = (t * alpha + b * (255 - alpha) + 127) / 255;
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

void Canvas::BlendPixel(int x, int y, uint32_t rgb, int alpha) {
    const int absX = x + origin.x;
    const int absY = y + origin.y;
    if (alpha <= 0 || !Visible(absX, absY)) {
        return;
    }
    uint32_t& pixel = pixels[static_cast<size_t>(absY) * width + absX];
    pixel = MixRgb(pixel, rgb, alpha);
}

void Canvas::BlendImage(const uint32_t* argb, int imageWidth, int imageHeight, int pitch, int x, int y) {
    if (argb == nullptr) {
        return;
    }
    for (int row = 0; row < imageHeight; ++row) {
        for (int column = 0; column < imageWidth; ++column) {
            const uint32_t value = argb[static_cast<size_t>(row) * pitch + column];
            BlendPixel(x + column, y + row, value & 0xFFFFFF, static_cast<int>(value >> 24));
        }
    }
}
