// What an X11 desktop does to the window that SDL does not tell: whether a window manager runs
// that can make a window full screen, and the window destroyed from outside (a tool or a desktop
// that destroys it instead of asking it to close), which Xlib would answer by ending the process
// on the next request about it. On any other video driver nothing is watched and a window
// manager is taken to be there.
#pragma once

#include <SDL.h>

class X11Desktop {
public:
    X11Desktop() = default;
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Once, before SDL's video starts: X errors saying that the watched window does not exist are
    // forgiven from now on; every other X error still ends the process as Xlib's own handler does.
    static void SetUpErrorHandling();

    // Starts watching the window (SDL video is initialised and the window exists); SDL hands its
    // X events out as SDL_SYSWMEVENT while it is watched.
    void Watch(SDL_Window* window);
    // Just before SDL destroys the window: where the desktop has destroyed it already, SDL must
    // not wait for news of it that can never come.
    void BeforeDestroying();
    // After the window has been destroyed: waits until the X server has answered every request
    // about it.
    void StopWatching();

    // Looks at one event; true when it is the X server's notice that the window is gone.
    bool NoticesDestruction(const SDL_Event& event);
    // The window no longer exists on the X server (a notice or an error said so).
    bool WindowLost() const;

    // A window manager that makes windows full screen runs now (always true off X11): one may
    // be started or stopped while the game runs, so this asks the X server each time.
    bool CanManageFullscreen() const;

private:
    bool watching = false;
};
