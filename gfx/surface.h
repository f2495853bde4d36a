// Off-screen 16-bit pixel buffers laid out exactly like the display's frame buffer, and the step
// that copies a composed frame to the display.
#pragma once

#include <cstdint>

#include "platform/gapi.h"

// A block of native pixels with the display's own pitches and orientation, so that a whole frame
// moves between a Surface and the frame buffer as one contiguous copy. Pixel (x, y) is the word
// at origin + x * xStep + y * yStep; the steps may be negative on a rotated frame buffer.
class Surface {
public:
    // Reads the display the program runs on.
    Surface();
    // A Surface shaped like some other display; used to lay out buffers for a given mode.
    explicit Surface(const GXDisplayProperties& properties);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Reads the display record and derives the steps and the offset range from it.
    void InitFromDisplay();
    // Allocates the owned block and places origin inside it. 1 done, 0 refused.
    int AllocateBuffer();
    // Copies source's whole block over this Surface's pixel range. 1 done, 0 refused.
    int CopyFrom(const Surface& source);
    // Points origin at pixels owned elsewhere (the frame buffer); null is allowed.
    void SetOrigin(uint16_t* pixel);
    // Frees the owned block; nothing for a Surface that owns none.
    void ReleaseBuffer();

    // Number of pixels in the range from lowestOffset to highestOffset.
    int32_t PixelCount() const { return highestOffset - lowestOffset + 1; }

    uint16_t* origin = nullptr;
    uint16_t* block = nullptr;
    GXDisplayProperties props = {};
    // Scratch position for code that plots runs of pixels itself (the timed-mode bar).
    uint16_t* writeCursor = nullptr;
    int32_t xStep = 0;
    int32_t yStep = 0;
    int32_t lowestOffset = 0;
    int32_t highestOffset = 0;

private:
    void InitFromProperties(const GXDisplayProperties& properties);
};

// Shows the composed frame: points the display Surface at the frame buffer and copies the back
// buffer into it. GXEndDraw always follows GXBeginDraw, also when nothing could be copied.
void Present(Surface& displaySurface, const Surface& backBuffer);
