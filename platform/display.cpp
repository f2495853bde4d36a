#include "platform/display.h"

#include <cstring>

#include "platform/host/host.h"
#include "platform/save_notice.h"
#include "platform/trace.h"

namespace {

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}

struct ModeName {
    const char* text;
    DisplayMode mode;
};
const ModeName MODE_NAMES[] = {{"565", DisplayMode::Rgb565},
                               {"555", DisplayMode::Rgb555},
                               {"rotated", DisplayMode::Rotated},
                               {"8bpp", DisplayMode::Bpp8}};

}  // namespace

GXDisplayProperties DisplayPropertiesFor(DisplayMode mode) {
    GXDisplayProperties props = {SCREEN_WIDTH, SCREEN_HEIGHT, 2, 2 * SCREEN_WIDTH, 16, kfDirect565};
    switch (mode) {
        case DisplayMode::Rgb565:
            break;
        case DisplayMode::Rgb555:
            props.ffFormat = kfDirect555;
            break;
        case DisplayMode::Rotated:
            // The frame buffer holds the screen turned: going right on the screen goes one frame-buffer
            // row up, going down goes one pixel right.
            props.cbxPitch = -2 * static_cast<LONG>(SCREEN_HEIGHT);
            props.cbyPitch = 2;
            break;
        case DisplayMode::Bpp8:
            props.cbxPitch = 1;
            props.cbyPitch = SCREEN_WIDTH;
            props.cBPP = 8;
            props.ffFormat = kfPalette;
            break;
    }
    return props;
}

bool ParseDisplayMode(const char* text, DisplayMode& mode) {
    if (text == nullptr) {
        return false;
    }
    for (const ModeName& name : MODE_NAMES) {
        if (std::strcmp(text, name.text) == 0) {
            mode = name.mode;
            return true;
        }
    }
    return false;
}

Display::Display(Host& screenHost, Trace& events, DisplayMode mode)
    : host(screenHost), trace(events), props(DisplayPropertiesFor(mode)) {
    // The block spans every on-screen pixel whatever the signs of the pitches; pixel (0, 0) sits
    // after the bytes that negative pitches reach below it.
    long long bytesPerPixel = props.cBPP / 8;
    long long across = static_cast<long long>(props.cxWidth - 1) * props.cbxPitch;
    long long down = static_cast<long long>(props.cyHeight - 1) * props.cbyPitch;
    long long lowest = (across < 0 ? across : 0) + (down < 0 ? down : 0);
    long long highest = (across > 0 ? across : 0) + (down > 0 ? down : 0);
    block.assign(static_cast<size_t>(highest - lowest + bytesPerPixel), 0);
    originOffset = static_cast<size_t>(-lowest);
}

Display::~Display() {
    // The host may still hold the frame buffer; it takes what it needs before the block goes.
    host.ShowScreen(ScreenFrame());
}

int Display::Open(HWND /*window*/, DWORD /*flags*/) {
    open = true;
    return 1;
}

int Display::Close() {
    bool wasOpen = open;
    open = false;
    drawing = false;
    inputHeld = false;
    return wasOpen ? 1 : 0;
}

void* Display::BeginDraw() {
    drawing = open && !suspended;
    return drawing ? FrameOrigin() : nullptr;
}

int Display::EndDraw() {
    ++endDrawCalls;
    if (!drawing) {
        return 0;
    }
    drawing = false;
    if (props.cBPP == 16) {
        frameShows = true;
    } else {
        ConvertEightBitFrame();
        frameShows = false;
    }
    ShowScreen();
    trace.Line("present");
    return 1;
}

int Display::OpenInput() {
    inputHeld = true;
    trace.Line("gx OpenInput");
    return 1;
}

int Display::CloseInput() {
    inputHeld = false;
    trace.Line("gx CloseInput");
    return 1;
}

int Display::Suspend() {
    suspended = true;
    trace.Line("gx Suspend");
    return 1;
}

int Display::Resume() {
    suspended = false;
    trace.Line("gx Resume");
    return 1;
}

ScreenImage& Display::Screen() {
    if (frameShows) {
        ConvertScreenFrame(Frame(), screen.Pixels(), ScreenImage::WIDTH);
        frameShows = false;
    }
    return screen;
}

void Display::ShowScreen() {
    if (beforeShow) {
        beforeShow();  // a failed save is known before the frame: its notice shows on it
    }
    if (notice != nullptr && notice->HasFailed()) {
        // Drawn over a copy: the picture itself stays what the program made.
        noticed = Screen();
        if (notice->Paint(noticed, host.Now())) {
            host.ShowScreen(ScreenFrame::Picture(noticed.Pixels()));
            return;
        }
    }
    if (frameShows) {
        host.ShowScreen(Frame());
        return;
    }
    host.ShowScreen(ScreenFrame::Picture(screen.Pixels()));
}

// The frame buffer read through the record's own pitches and format, so that the same frame gives
// the same picture in every layout.
ScreenFrame Display::Frame() const {
    ScreenFrame frame;
    const bool format555 = (props.ffFormat & kfDirect555) != 0 && (props.ffFormat & kfDirect565) == 0;
    frame.format = format555 ? ScreenFrame::Format::Rgb555 : ScreenFrame::Format::Rgb565;
    frame.origin = block.data() + originOffset;
    frame.xStep = props.cbxPitch / 2;
    frame.yStep = props.cbyPitch / 2;
    return frame;
}

// Nothing is drawn at 8 bits per pixel; an index shows as its grey level.
void Display::ConvertEightBitFrame() {
    const uint8_t* origin = FrameOrigin();
    uint32_t* out = screen.Pixels();
    for (int y = 0; y < ScreenImage::HEIGHT; ++y) {
        const uint8_t* row = origin + static_cast<long>(y) * props.cbyPitch;
        for (int x = 0; x < ScreenImage::WIDTH; ++x) {
            const uint8_t at = row[static_cast<long>(x) * props.cbxPitch];
            *out++ = Rgb(at, at, at);
        }
    }
}
