// The desktop window that shows the handset's screen: a whole scale of 176 x 220 with crisp
// pixels, black bars when its shape does not fit, full screen on request.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame_changes.h"
#include "platform/host/sdl/sdl_host_module.h"
#include "platform/host/sdl/x11_desktop.h"
#include "platform/screen_frame.h"
#include "platform/screen_size.h"

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window (video must be initialised) as the options say. Scale 0, or one too large
    // for the desktop: the largest that fits (a scale asked for is cut down with one line on
    // standard error). A remembered place is taken where the window's top lies on a display. The
    // icon, where it has pixels, goes to the title bar and the task switcher. Returns 0 with a
    // one-line reason in error.
    int SetUp(const SdlHostOptions& options, std::string& error);
    void CleanUp();

    // Turns the frame into the window's picture (kept in a streaming texture) and shows it. Of a
    // 16-bit frame laid out in rows, only the rows that differ from the last frame's are turned
    // and uploaded again.
    void Show(const ScreenFrame& frame);
    // Shows the kept image again (expose, resize, full-screen change).
    void Redraw();
    // The window's size changed: never below one whole scale, then drawn again.
    void Resized();
    // Full screen and back to the window it came from: the window manager's full screen where
    // one runs, else the window itself, without its frame, covering the display.
    void ToggleFullscreen();
    // Restored if minimised, raised and given the focus where the desktop allows it.
    void BringToFront();

    // Looks at one SDL event; true when it tells that the desktop destroyed the window.
    bool NoticesLoss(const SDL_Event& event) { return desktop.NoticesDestruction(event); }
    // The window was destroyed from outside: nothing is drawn any more, it only waits to close.
    bool Lost() const { return desktop.WindowLost(); }

    SDL_Window* Handle() const { return window; }
    Uint32 Id() const { return window != nullptr ? SDL_GetWindowID(window) : 0; }
    int Scale() const { return scale; }
    bool IsFullscreen() const;
    // Where the window is, for the next start; false when there is none or it was destroyed.
    bool Place(HostWindowPlace& place) const;

    // Where a mouse or finger event lies on the handset screen, in its pixels, held to its edges;
    // false when the event's point is off the picture (on the black bars) or not in this window.
    bool ScreenPoint(const SDL_Event& event, int& x, int& y) const;

    // What the window shows now, 0x00RRGGBB, output size; for checking the picture.
    int ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height);

    // The whole scale chosen for a usable desktop area of that size (at least 1).
    static int FittingScale(int usableWidth, int usableHeight);

private:
    void SetIcon(const WindowIcon& icon);
    // How far the window manager's frame reaches left of and above the window (0, 0 without one).
    SDL_Point FrameCorner() const;
    void EnterFullscreen();
    void LeaveFullscreen();
    // Brings the texture up to date with the frame: of a 16-bit frame only the rows that changed
    // since the last one, anything else whole.
    void UpdateTexture(const ScreenFrame& frame);
    // Converts rows first to first + count - 1 straight into the texture's memory; false when
    // the texture cannot be written.
    bool ConvertIntoTexture(const ScreenFrame& frame, int first, int count);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Cursor* arrow = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    bool hasImage = false;
    // The rows of each new frame that differ from the one the texture was made from.
    FrameChanges changes;
    int scale = 1;
    bool fullscreen = false;
    bool managerFullscreen = false;  // the window manager's full screen, not the window's own
    SDL_Rect windowed{};             // where the window was before it went full screen
    SDL_Point windowedFrame{};       // and how far its frame reached left and up
    X11Desktop desktop;
};
