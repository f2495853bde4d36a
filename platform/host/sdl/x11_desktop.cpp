#include "platform/host/sdl/x11_desktop.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// Xlib has one error handler for the whole process and gives it no context, so the one window
// watched and what was learnt about it live here. The window's number is kept after it is
// destroyed: SDL's other connection may still hear about it when SDL closes it.
bool handlerInstalled = false;
Display* watchedDisplay = nullptr;
Window watchedWindow = 0;
bool windowLost = false;
bool probing = false;  // reading another client's window, which may be gone at any moment
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;

int ForgivingHandler(Display* display, XErrorEvent* error) {
    if (probing) {
        return 0;
    }
    const bool noSuchWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (noSuchWindow && watchedWindow != 0 && error->resourceid == watchedWindow) {
        windowLost = true;
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

bool X11Handles(SDL_Window* window, Display*& display, Window& handle) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    handle = info.info.x11.window;
    return true;
}

// The window a property of `owner` names, or 0.
Window WindowProperty(Display* display, Window owner, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        found = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

// The desktop's rule for a running manager: the root names a window that names itself, and the
// root lists full screen among the window states the manager supports.
bool FullscreenManagerRuns(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    probing = true;
    const Window manager = WindowProperty(display, root, check);
    const bool alive = manager != 0 && WindowProperty(display, manager, check) == manager;
    XSync(display, False);
    probing = false;
    if (!alive) {
        return false;
    }
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = atoms[i] == fullscreen;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

#endif

}  // namespace

X11Desktop::~X11Desktop() {
    StopWatching();
}

void X11Desktop::SetUpErrorHandling() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Before SDL opens its connections: SDL chains its own handler to this one and puts this one
    // back when it closes them, so every answer about the window, to the last, passes here.
    if (!handlerInstalled) {
        previousHandler = XSetErrorHandler(ForgivingHandler);
        handlerInstalled = true;
    }
#endif
}

void X11Desktop::Watch(SDL_Window* window) {
    StopWatching();
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window handle = 0;
    if (!handlerInstalled || !X11Handles(window, display, handle)) {
        return;
    }
    watchedDisplay = display;
    watchedWindow = handle;
    windowLost = false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    watching = true;
#else
    (void)window;
#endif
}

void X11Desktop::BeforeDestroying() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!watching || !windowLost) {
        return;
    }
    // SDL hides a window before destroying it and, while it still takes it for mapped (its own
    // question about the window fails and leaves the answer unset), waits for the X server to say
    // the window was unmapped. A window destroyed from outside said that long ago, when SDL read
    // its events: the wait would last for ever. So that notice is put back at the head of the
    // queue for it; should SDL not wait, it goes with the connection.
    XEvent unmapped = {};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.send_event = True;
    unmapped.xunmap.display = watchedDisplay;
    unmapped.xunmap.event = watchedWindow;
    unmapped.xunmap.window = watchedWindow;
    XPutBackEvent(watchedDisplay, &unmapped);
#endif
}

void X11Desktop::StopWatching() {
    if (!watching) {
        return;
    }
    watching = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    // Errors arrive after the requests that caused them: collect those of this connection now.
    XSync(watchedDisplay, False);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    watchedDisplay = nullptr;
    windowLost = false;
#endif
}

bool X11Desktop::NoticesDestruction(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!watching || event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow) {
        windowLost = true;
        return true;
    }
#else
    (void)event;
#endif
    return false;
}

bool X11Desktop::CanManageFullscreen() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    return !watching || windowLost || FullscreenManagerRuns(watchedDisplay);
#else
    return true;
#endif
}

bool X11Desktop::WindowLost() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    return watching && windowLost;
#else
    return false;
#endif
}
