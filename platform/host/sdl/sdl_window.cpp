#include "platform/host/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Room kept for the title bar and frame the desktop adds around the window, which SDL cannot
// tell before the window is shown.
constexpr int DECORATION_ALLOWANCE = 48;
// How much of a window's top, in both directions, must lie on a display for it to be reached.
constexpr int REACHABLE_TOP = 48;

// Whether a window `width` wide with its top-left corner at x, y shows enough of its top on one
// of the displays now attached to be taken and moved: a remembered place may lie on a display
// that has gone since.
bool TopOnADisplay(int x, int y, int width) {
    const SDL_Rect top{x, y, width, REACHABLE_TOP};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{};
        SDL_Rect common{};
        if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && SDL_IntersectRect(&top, &bounds, &common) &&
            common.w >= std::min(width, REACHABLE_TOP) && common.h == REACHABLE_TOP) {
            return true;
        }
    }
    return false;
}

}  // namespace

SdlWindow::~SdlWindow() {
    CleanUp();
}

int SdlWindow::FittingScale(int usableWidth, int usableHeight) {
    const int across = usableWidth / SCREEN_WIDTH;
    const int down = (usableHeight - DECORATION_ALLOWANCE) / SCREEN_HEIGHT;
    return std::max(1, std::min(across, down));
}

int SdlWindow::SetUp(const SdlHostOptions& options, std::string& error) {
    SDL_Rect usable{};
    const int fitting = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? FittingScale(usable.w, usable.h) : 0;
    scale = options.scale;
    if (scale <= 0) {
        scale = fitting > 0 ? fitting : 1;
    } else if (fitting > 0 && scale > fitting) {
        // A window larger than the desktop opens partly off it, its title bar out of reach.
        if (!options.scaleRemembered) {
            std::fprintf(stderr, "colvanta: --scale %d does not fit the desktop (%d x %d); using --scale %d\n", scale,
                         usable.w, usable.h, fitting);
        }
        scale = fitting;
    }
    const int width = SCREEN_WIDTH * scale;
    const bool placed = options.placed && TopOnADisplay(options.x, options.y, width);
    window = SDL_CreateWindow("Colvanta", placed ? options.x : SDL_WINDOWPOS_CENTERED,
                              placed ? options.y : SDL_WINDOWPOS_CENTERED, width, SCREEN_HEIGHT * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return 0;
    }
    SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    SetIcon(options.icon);
    // SDL's own software renderer: scaling one 176 x 220 picture is nothing for a CPU, and it
    // draws through the window's shared-memory image. SDL's default, OpenGL, runs on a CPU
    // emulation wherever no real GPU driver is loaded, with a worker thread per core and some
    // 80 MB of driver mapped. The window surface under it stays the desktop's own image too
    // (SDL would otherwise back it with an OpenGL texture). Either named in the environment
    // (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) still wins over this.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        CleanUp();
        return 0;
    }
    // Whole multiples of the handset screen only, centred, with black around it.
    SDL_RenderSetLogicalSize(renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    // The desktop's ordinary arrow, whatever SDL's default would be; nothing reacts to hovering.
    arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow != nullptr) {
        SDL_SetCursor(arrow);
    }
    SDL_ShowCursor(SDL_ENABLE);
    desktop.Watch(window);
    SDL_ShowWindow(window);
    if (options.fullscreen) {
        EnterFullscreen();
    }
    Redraw();
    return 1;
}

void SdlWindow::CleanUp() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (window != nullptr) {
        desktop.BeforeDestroying();
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    desktop.StopWatching();
    fullscreen = false;
    managerFullscreen = false;
    if (arrow != nullptr) {
        SDL_FreeCursor(arrow);
        arrow = nullptr;
    }
    textureWidth = 0;
    textureHeight = 0;
    hasImage = false;
}

void SdlWindow::SetIcon(const WindowIcon& icon) {
    if (icon.pixels == nullptr || icon.width <= 0 || icon.height <= 0) {
        return;
    }
    // SDL only reads the pixels: the surface borrows them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(icon.pixels), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

void SdlWindow::Show(const ScreenFrame& frame) {
    if (renderer == nullptr || Lost() || frame.Empty()) {
        return;
    }
    if (texture == nullptr) {
        // The nearest-pixel choice is read when a texture is made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // The picture is converted here rather than handed to SDL as 565 or 555: SDL widens 5-bit
        // channels by rounding, which differs in the low bits from the picture a shot saves.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                    SCREEN_HEIGHT);
        if (texture == nullptr) {
            return;
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        textureWidth = SCREEN_WIDTH;
        textureHeight = SCREEN_HEIGHT;
        changes.Forget();
    }
    UpdateTexture(frame);
    hasImage = true;
    Redraw();
}

void SdlWindow::UpdateTexture(const ScreenFrame& frame) {
    // Each run of changed rows is converted in one go; rows the texture could not take differ
    // from the kept copy, so the next frame is taken whole.
    bool converted = true;
    for (const FrameChanges::Rows& rows : changes.Take(frame)) {
        converted = ConvertIntoTexture(frame, rows.first, rows.count) && converted;
    }
    if (!converted) {
        changes.Forget();
    }
}

bool SdlWindow::ConvertIntoTexture(const ScreenFrame& frame, int first, int count) {
    const SDL_Rect rows{0, first, SCREEN_WIDTH, count};
    void* pixels = nullptr;
    int pitch = 0;
    // The texture's own memory (the software renderer's surface): nothing is copied after.
    if (SDL_LockTexture(texture, &rows, &pixels, &pitch) != 0) {
        return false;
    }
    ConvertScreenFrame(frame, static_cast<uint32_t*>(pixels), pitch / static_cast<int>(sizeof(uint32_t)), first, count);
    SDL_UnlockTexture(texture);
    return true;
}

void SdlWindow::Redraw() {
    if (renderer == nullptr || Lost()) {
        return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (hasImage) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
}

bool SdlWindow::ScreenPoint(const SDL_Event& event, int& x, int& y) const {
    // The renderer's logical size is what places the picture, at its whole scale, letterboxed
    // or full screen; the renderer also hands mouse events over in that size and finger events
    // as fractions of it. So the geometry that draws the picture is the one that reads the point.
    float screenX = 0;
    float screenY = 0;
    Uint32 windowId = 0;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            screenX = static_cast<float>(event.button.x);
            screenY = static_cast<float>(event.button.y);
            windowId = event.button.windowID;
            break;
        case SDL_MOUSEMOTION:
            screenX = static_cast<float>(event.motion.x);
            screenY = static_cast<float>(event.motion.y);
            windowId = event.motion.windowID;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            screenX = event.tfinger.x * SCREEN_WIDTH;
            screenY = event.tfinger.y * SCREEN_HEIGHT;
            // A touch screen that is not the window's (a tablet) reports no window.
            windowId = event.tfinger.windowID != 0 ? event.tfinger.windowID : Id();
            break;
        default:
            return false;
    }
    if (window == nullptr || windowId != Id()) {
        return false;
    }
    const int pointX = static_cast<int>(std::floor(screenX));
    const int pointY = static_cast<int>(std::floor(screenY));
    x = std::clamp(pointX, 0, SCREEN_WIDTH - 1);
    y = std::clamp(pointY, 0, SCREEN_HEIGHT - 1);
    return pointX == x && pointY == y;
}

void SdlWindow::Resized() {
    if (window == nullptr || Lost()) {
        return;
    }
    // A window manager keeps the minimum size itself; without one, a tool may still shrink the
    // window below one whole scale, and it grows back.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (!fullscreen && (width < SCREEN_WIDTH || height < SCREEN_HEIGHT)) {
        SDL_SetWindowSize(window, std::max(width, SCREEN_WIDTH), std::max(height, SCREEN_HEIGHT));
    }
    Redraw();
}

bool SdlWindow::IsFullscreen() const {
    return window != nullptr && fullscreen;
}

bool SdlWindow::Place(HostWindowPlace& place) const {
    if (window == nullptr || Lost()) {
        return false;
    }
    SDL_Rect shown = windowed;
    SDL_Point frame = windowedFrame;
    if (!fullscreen) {
        SDL_GetWindowPosition(window, &shown.x, &shown.y);
        SDL_GetWindowSize(window, &shown.w, &shown.h);
        frame = FrameCorner();
    }
    // The frame's corner: a window manager puts the frame where a new window asks to be.
    place.x = shown.x - frame.x;
    place.y = shown.y - frame.y;
    place.scale = std::max(1, std::min(shown.w / SCREEN_WIDTH, shown.h / SCREEN_HEIGHT));
    place.fullscreen = fullscreen;
    return true;
}

void SdlWindow::ToggleFullscreen() {
    if (window == nullptr || Lost()) {
        return;
    }
    if (fullscreen) {
        LeaveFullscreen();
    } else {
        EnterFullscreen();
    }
    Redraw();
}

SDL_Point SdlWindow::FrameCorner() const {
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) {
        return {0, 0};  // no window manager, or one that does not say
    }
    return {left, top};
}

void SdlWindow::EnterFullscreen() {
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    windowedFrame = FrameCorner();
    if (desktop.CanManageFullscreen()) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return;
        }
        managerFullscreen = true;
        fullscreen = true;
        return;
    }
    // Nobody to ask (no window manager): SDL would only believe the window covers the display.
    // The window itself goes there, without a frame, and remembers where it was; the renderer's
    // logical size then letterboxes the picture as in any window.
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
        return;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_RaiseWindow(window);
    managerFullscreen = false;
    fullscreen = true;
}

void SdlWindow::LeaveFullscreen() {
    if (managerFullscreen) {
        SDL_SetWindowFullscreen(window, 0);
    } else {
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
        SDL_SetWindowBordered(window, SDL_TRUE);
    }
    managerFullscreen = false;
    fullscreen = false;
}

void SdlWindow::BringToFront() {
    if (window == nullptr || Lost()) {
        return;
    }
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window);
    }
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

int SdlWindow::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (renderer == nullptr || Lost() || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        return 0;
    }
    // The back buffer is only defined right after drawing, so draw the frame first.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (hasImage) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Without the logical size the viewport is the whole output, bars included.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                          width * static_cast<int>(sizeof(uint32_t)));
    SDL_RenderSetLogicalSize(renderer, textureWidth > 0 ? textureWidth : SCREEN_WIDTH,
                             textureHeight > 0 ? textureHeight : SCREEN_HEIGHT);
    Redraw();
    return read == 0 ? 1 : 0;
}
