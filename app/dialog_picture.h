// A small picture for a dialog that draws its own page: a block of the game's own pixels, into
// which the board parts draw themselves (pegs, key pegs) and flat shapes are filled, then handed
// to the dialog's paint. The same sprites and blits as the board, so a peg in a dialog is the
// board's peg pixel for pixel.
#pragma once

#include <cstdint>

#include "gfx/surface.h"
#include "platform/gdi.h"
#include "platform/types.h"

class DialogPicture {
public:
    // width x height pixels in the display's 16-bit form, cleared to background. With a display
    // that is not 16 bits per pixel there are no pixels: drawing and showing do nothing.
    DialogPicture(int32_t width, int32_t height, COLORREF background);
    DialogPicture(const DialogPicture&) = delete;
    DialogPicture& operator=(const DialogPicture&) = delete;

    // What the board parts draw into (PegType::Draw, FeedbackCell::Draw, Blit ...).
    Surface& Pixels() { return surface; }
    // Fills the rectangle, clipped to the picture.
    void FillRect(const RECT& rect, COLORREF colour);
    // Draws the picture at (x, y) of the page being painted (dc from BeginPaint). 1 when drawn.
    int Show(HDC dc, int32_t x, int32_t y) const;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

private:
    int32_t width;
    int32_t height;
    Surface surface;
    BITMAPINFO info{};
};
