// What the platform needs of the machine it runs on: a screen, events, a clock and a speaker.
// Three hosts implement it: the desktop window (host/sdl), the scripted test host (host/headless)
// and the browser page (host/web).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_frame.h"
#include "platform/types.h"

constexpr uint64_t HOST_NO_DEADLINE = UINT64_MAX;

// How a spoken sentence is to be told: politely after what the player is doing, or at once as an
// alert (a game won or lost).
enum class SpeechUrgency { Polite, Alert };

struct HostEvent {
    enum class Kind {
        KeyDown,   // key: a virtual key code of the handset keypad
        KeyUp,     // key
        Char,      // ch: a typed character for the focused control
        FocusOut,  // the main window lost the focus (another window, minimised)
        FocusIn,   // it has the focus again
        Expose,    // the screen must be shown again
        Close,     // the close button, a termination request, or the end of a script
        Raise,     // a second start asked this one to come forward
        // The pointer: the left mouse button or the first finger, at x, y in pixels of the
        // 176 x 220 screen whatever the window's size (each host maps its own coordinates).
        // Moves come only while it is down.
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,  // wheel notches at x, y: positive away from the user
    };
    Kind kind = Kind::Expose;
    UINT key = 0;
    WCHAR ch = 0;
    int x = 0;
    int y = 0;
    int wheel = 0;

    // A pointer event at a screen point.
    static HostEvent Pointer(Kind kind, int pointX, int pointY) {
        HostEvent event;
        event.kind = kind;
        event.x = pointX;
        event.y = pointY;
        return event;
    }
};

// Where the desktop window is, so that the next start opens it there.
struct HostWindowPlace {
    int x = 0;  // the window's top-left corner on the desktop
    int y = 0;
    int scale = 1;  // the whole scale its size shows the screen at
    // Full screen: x, y and scale are those of the window it goes back to.
    bool fullscreen = false;
};

class Host {
public:
    virtual ~Host() = default;

    // Milliseconds since the host started: the wall clock, or the headless host's virtual clock.
    virtual uint64_t Now() = 0;

    // Blocks until an event arrives (true) or the clock reaches deadline (false). No busy waiting.
    virtual bool WaitEvent(uint64_t deadline, HostEvent& event) = 0;

    // Blocks for ms without handing out events; they are kept for later WaitEvent calls. A
    // PostClose meanwhile may end it sooner.
    virtual void Pause(uint32_t ms) = 0;

    // Shows a whole screen as it lies in memory (usually the display's 16-bit frame buffer, so no
    // picture is made that nobody looks at). The frame's memory stays valid until the next call and
    // changes only while the next frame is drawn, which that call ends, so a host may read it then
    // or later. An empty frame says the memory goes away: a host that still needs the picture
    // converts it before that call returns.
    virtual void ShowScreen(const ScreenFrame& frame) = 0;

    // Starts playing a complete RIFF WAVE file, replacing any sound that plays; silent if it cannot.
    virtual void PlayWave(const uint8_t* data, size_t size) = 0;

    // Says one sentence (UTF-8, one line), dropping any sentence still being said: a new one is
    // what the player needs now. A host without a voice says nothing.
    virtual void Speak(const std::string& /*text*/, SpeechUrgency /*urgency*/) {}
    // What the screen shows, for a host that can give it to assistive technology beside the
    // picture: a short name ("Main menu", "Help") and the text a reader can walk (a dialog's
    // lines, '\n' between; empty for none). Told when it changes.
    virtual void DescribeScreen(const std::string& /*name*/, const std::string& /*text*/) {}

    // The dialogs tell when the focus goes into a field the player types into (true) and when it
    // leaves it (false), once per change: a phone's page opens its own keyboard for the field. The
    // desktop window reads typed text all the time (some layouts reach * and # only as text), and
    // the headless host types what its script says, so neither needs it.
    virtual void TextInput(bool /*on*/) {}

    // The whole dialog font, into bytes, for a program built with only part of it (the browser's,
    // to keep its download small) when a text needs a character that part lacks; false where the
    // program's own face is whole or the font cannot be had.
    virtual bool FullDialogFont(std::vector<uint8_t>& /*bytes*/) { return false; }

    // Where the window is now; false where there is none (headless, the page) or it is gone.
    virtual bool GetWindowPlace(HostWindowPlace& /*place*/) { return false; }
    // Whether the player has speech on now, for a host with a switch for it (to be remembered);
    // false where there is none.
    virtual bool GetSpeechSwitch(bool& /*on*/) { return false; }

    // Puts a finished game's text (UTF-8 lines) and its challenge token where the player can send
    // them, with this host's way to play the token: the clipboard on the desktop, the share sheet
    // or the clipboard in a browser. A host with neither does nothing (the trace has the text).
    virtual void Share(const std::string& /*text*/, const std::string& /*token*/) {}

    // Brings the window to the front (restored if minimised); nothing where there is no window.
    virtual void BringToFront() = 0;

    // Queues a Raise event and wakes a WaitEvent that blocks. Safe from any thread, as is
    // PostClose (the single-instance listener uses this one).
    virtual void PostRaise() = 0;

    // The same, for a close asked for from outside (a termination signal, on its watcher thread),
    // which the platform tells from a raise; a host whose Pause blocks ends it too, so that the
    // program closes as soon as the handler that paused returns.
    virtual void PostClose() { PostRaise(); }
};

// The shared text as the desktop gives it: the text, then the command that plays the token.
inline std::string DesktopShareText(const std::string& text, const std::string& token) {
    return text + "\ncolvanta --challenge " + token;
}
