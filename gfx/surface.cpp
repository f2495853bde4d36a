#include "gfx/surface.h"

#include <cstring>
#include <new>

Surface::Surface() {
    InitFromDisplay();
}

Surface::Surface(const GXDisplayProperties& properties) {
    InitFromProperties(properties);
}

Surface::~Surface() {
    ReleaseBuffer();
}

void Surface::InitFromDisplay() {
    InitFromProperties(GXGetDisplayProperties());
}

void Surface::InitFromProperties(const GXDisplayProperties& properties) {
    std::memcpy(&props, &properties, sizeof props);
    xStep = props.cbxPitch >> 1;
    yStep = props.cbyPitch >> 1;
    // The offset range holds every on-screen pixel: a negative step pulls the far edge below the
    // origin, a positive one pushes it above. Products are formed wide; real displays fit 32 bits.
    lowestOffset = 0;
    highestOffset = 0;
    const int64_t across = (static_cast<int64_t>(props.cxWidth) - 1) * xStep;
    const int64_t down = (static_cast<int64_t>(props.cyHeight) - 1) * yStep;
    if (xStep < 0) {
        lowestOffset = static_cast<int32_t>(across);
    } else {
        highestOffset = static_cast<int32_t>(across);
    }
    if (yStep < 0) {
        lowestOffset += static_cast<int32_t>(down);
    } else {
        highestOffset += static_cast<int32_t>(down);
    }
}

int Surface::AllocateBuffer() {
    // A set origin means either an earlier allocation or a frame-buffer address: never reallocate.
    if (origin != nullptr || props.cBPP != 16) {
        return 0;
    }
    const int32_t count = PixelCount();
    if (count < 1) {
        return 0;
    }
    // Cleared to black, so a background whose picture failed to load shows black rather than
    // whatever the heap held.
    block = new (std::nothrow) uint16_t[static_cast<size_t>(count)]();
    if (block == nullptr) {
        return 0;
    }
    origin = block - lowestOffset;
    return 1;
}

int Surface::CopyFrom(const Surface& source) {
    if (props.cBPP != 16 || source.props.cBPP != 16 || source.block == nullptr || origin == nullptr) {
        return 0;
    }
    // Every Surface of one run has the same range; a source laid out for another display would
    // be read past its end, so it is refused rather than copied.
    if (source.PixelCount() != PixelCount()) {
        return 0;
    }
    uint16_t* destination = origin + lowestOffset;
    if (destination != source.block) {
        std::memcpy(destination, source.block, static_cast<size_t>(PixelCount()) * sizeof(uint16_t));
    }
    return 1;
}

void Surface::SetOrigin(uint16_t* pixel) {
    origin = pixel;
}

void Surface::ReleaseBuffer() {
    if (block == nullptr) {
        return;
    }
    delete[] block;
    block = nullptr;
    origin = nullptr;
}

void Present(Surface& displaySurface, const Surface& backBuffer) {
    displaySurface.SetOrigin(static_cast<uint16_t*>(GXBeginDraw()));
    // Refused while the frame buffer is withheld (null while GAPI is suspended): that frame is lost.
    displaySurface.CopyFrom(backBuffer);
    GXEndDraw();
}
