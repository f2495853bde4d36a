// The full-screen display behind GAPI: the display record of the chosen mode, a frame buffer laid
// out exactly by that record's pitches, the open / suspended / input state, and the screen image
// that dialogs paint into. GXEndDraw hands the host the frame buffer itself; it is turned into a
// picture only when someone asks for one.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/gapi.h"
#include "platform/platform.h"
#include "platform/screen_frame.h"
#include "platform/screen_image.h"

class Host;
class Trace;
class SaveNotice;

// Parses a --display value ("565", "555", "rotated", "8bpp"); false for anything else.
bool ParseDisplayMode(const char* text, DisplayMode& mode);

class Display {
public:
    Display(Host& host, Trace& trace, DisplayMode mode);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    const GXDisplayProperties& Properties() const { return props; }

    int Open(HWND window, DWORD flags);
    int Close();
    // Pixel (0, 0) of the frame buffer; null while the display is not open or is suspended.
    void* BeginDraw();
    // Shows the frame buffer, when a BeginDraw gave a buffer.
    int EndDraw();
    int OpenInput();
    int CloseInput();
    int Suspend();
    int Resume();

    bool IsOpen() const { return open; }
    bool IsSuspended() const { return suspended; }
    bool HoldsInput() const { return inputHeld; }
    // How many times EndDraw was called, with or without a frame to show.
    int EndDrawCalls() const { return endDrawCalls; }

    // The picture the screen shows, made from the last frame if that is what shows. A dialog
    // paints into it and calls ShowScreen, which then shows this picture rather than the frame.
    ScreenImage& Screen();
    // Hands what the screen shows to the host again (after an expose, or a dialog's painting).
    void ShowScreen();
    // The notice of a failed save, drawn over what the host is given while it is due (not owned).
    void SetNotice(SaveNotice* saves) { notice = saves; }
    // Called before each frame goes to the host: whatever the frame shows is saved first, so a
    // move the player has seen is never lost to a kill.
    void SetBeforeShow(std::function<void()> hook) { beforeShow = std::move(hook); }

    // The frame buffer as GXBeginDraw hands it out, for tests: the whole block and pixel (0, 0).
    std::vector<uint8_t>& FrameBlock() { return block; }
    uint8_t* FrameOrigin() { return block.data() + originOffset; }

private:
    ScreenFrame Frame() const;
    void ConvertEightBitFrame();

    Host& host;
    Trace& trace;
    GXDisplayProperties props;
    std::vector<uint8_t> block;
    size_t originOffset = 0;  // bytes from the block's start to pixel (0, 0)
    ScreenImage screen;
    // The frame buffer is what shows (since the last EndDraw); the screen image is not made yet.
    bool frameShows = false;
    SaveNotice* notice = nullptr;
    std::function<void()> beforeShow;
    ScreenImage noticed;  // what the host is given while the notice shows: it may hold on to it
    bool open = false;
    bool suspended = false;
    bool inputHeld = false;
    bool drawing = false;
    int endDrawCalls = 0;
};
