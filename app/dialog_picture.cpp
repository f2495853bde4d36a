/*
 * Keeps one block of 16-bit pixels that serves both as a Surface to draw into and as a bitmap for
 * GDI. The constructor lays out the rows, describes the same memory in info and fills the
 * background; FillRect then writes pixels and Show copies them to a device context. A null
 * surface.origin means there are no pixels, and both then do nothing.
 */
#include "app/dialog_picture.h"

#include <algorithm>

#include "gfx/colour.h"
#include "platform/gapi.h"

namespace {

// The display's pixel form laid out as one picture of rows, top row first, whatever the screen's
// own orientation: the dialog reads it as a bitmap.
GXDisplayProperties PictureLayout(int32_t width, int32_t height) {
    const GXDisplayProperties display = GXGetDisplayProperties();
    const auto w = static_cast<DWORD>(std::max<int32_t>(width, 1));
    const auto h = static_cast<DWORD>(std::max<int32_t>(height, 1));
    // Rows padded to four bytes, as a bitmap's are.
    const LONG rowBytes = static_cast<LONG>(((w * 2 + 3) / 4) * 4);
    // A width of 5 takes 10 bytes, which (10 + 3) / 4 * 4 rounds up to 12.
    return GXDisplayProperties{w, h, 2, rowBytes, display.cBPP, display.ffFormat};
}

}  // namespace

DialogPicture::DialogPicture(int32_t pictureWidth, int32_t pictureHeight, COLORREF background)
    : width(std::max<int32_t>(pictureWidth, 1)),
      height(std::max<int32_t>(pictureHeight, 1)),
      surface(PictureLayout(pictureWidth, pictureHeight)) {
    if (surface.AllocateBuffer() == 0) {
        return;
    }
    const bool is565 = (surface.props.ffFormat & kfDirect565) != 0;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height tells GDI that the first row in memory is the top one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_BITFIELDS;
    // BI_BITFIELDS takes the red, green and blue masks from here; 565 gives green six bits, 555
    // five.
    info.bmiColors[0] = is565 ? 0xF800 : 0x7C00;
    info.bmiColors[1] = is565 ? 0x07E0 : 0x03E0;
    info.bmiColors[2] = 0x001F;
    FillRect(RECT{0, 0, width, height}, background);
}

void DialogPicture::FillRect(const RECT& rect, COLORREF colour) {
    if (surface.origin == nullptr) {
        return;
    }
    const uint16_t pixel = ToNativeColour(surface, colour);
    // Right and bottom are exclusive: on a picture 4 wide, left -3 and right 9 fill columns 0 to
    // 3.
    const int32_t right = std::min<int32_t>(rect.right, width);
    const int32_t bottom = std::min<int32_t>(rect.bottom, height);
    for (int32_t y = std::max<int32_t>(rect.top, 0); y < bottom; ++y) {
        uint16_t* row = surface.origin + y * surface.yStep;
        for (int32_t x = std::max<int32_t>(rect.left, 0); x < right; ++x) {
            row[x] = pixel;
        }
    }
}

int DialogPicture::Show(HDC dc, int32_t x, int32_t y) const {
    if (surface.origin == nullptr) {
        return 0;
    }
    const auto w = static_cast<DWORD>(width);
    const auto h = static_cast<DWORD>(height);
    return SetDIBitsToDevice(dc, x, y, w, h, 0, 0, 0, h, surface.origin, &info, DIB_RGB_COLORS) != 0 ? 1 : 0;
}
