#include "platform/host/sdl/sdl_host.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/host/sdl/sdl_key_map.h"

namespace {

// How long one wait may block: without a gamepad only the hot-plug check needs a wake-up (once a
// second costs nothing); with one, its buttons are read at this pace instead of SDL's own
// millisecond polling, which would keep a core busy.
constexpr uint64_t IDLE_SLICE_MS = 1000;
constexpr uint64_t GAMEPAD_SLICE_MS = 10;

bool IsMemoryOnlyDriver(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
           SDL_strcasecmp(driver, "evdev") == 0;
}

// Unless the user named a driver, SDL tries only the ones that can show a window to a player,
// and skips Wayland where it cannot connect (it would print its own complaint first).
void ChooseVideoDrivers() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        return;
    }
    const bool waylandReachable = SDL_getenv("WAYLAND_DISPLAY") != nullptr || SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (IsMemoryOnlyDriver(name) || (!waylandReachable && SDL_strcasecmp(name, "wayland") == 0)) {
            continue;
        }
        drivers += drivers.empty() ? "" : ",";
        drivers += name;
    }
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
}

}  // namespace

std::unique_ptr<Host> CreateSdlHost(const SdlHostOptions& options, std::string& error) {
    auto host = std::make_unique<SdlHost>();
    if (!host->SetUp(options, error)) {
        return nullptr;
    }
    return host;
}

SdlHost::~SdlHost() {
    CleanUp();
}

int SdlHost::SetUp(const SdlHostOptions& options, std::string& error) {
    // Termination signals belong to the program, which closes through the platform.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Colvanta");
    // Gamepads are read by the wait loop itself (see GAMEPAD_SLICE_MS).
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    ChooseVideoDrivers();
    X11Desktop::SetUpErrorHandling();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + " (is DISPLAY or WAYLAND_DISPLAY set?)";
        return 0;
    }
    videoReady = true;
    // Where no display answers, SDL falls back to a window that exists only in memory: that is
    // no window for a player, unless it was asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && IsMemoryOnlyDriver(driver) && (wanted == nullptr || SDL_strcasecmp(wanted, driver) != 0)) {
        error = "cannot open a window: no display answers (is DISPLAY or WAYLAND_DISPLAY set?)";
        CleanUp();
        return 0;
    }
    startTicks = SDL_GetTicks64();
    raiseEvent = SDL_RegisterEvents(2);
    if (raiseEvent == static_cast<Uint32>(-1)) {
        error = "cannot open a window: no SDL event number left";
        CleanUp();
        return 0;
    }
    if (!window.SetUp(options, error)) {
        CleanUp();
        return 0;
    }
    // No gamepad support is no error: the keyboard still works.
    controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    audio.SetUp(options.mute);
    SDL_StartTextInput();
    if (options.speak) {
        SwitchSpeech(true);
    }
    return 1;
}

void SdlHost::SwitchSpeech(bool on) {
    if (!on) {
        speech.Say("Speech off.", SpeechUrgency::Polite);
        speech.Close();
        speechOn = false;
        return;
    }
    speechOn = true;
    std::string error;
    if (!speech.Open(error)) {
        if (!speechWarned) {
            speechWarned = true;
            std::fprintf(stderr, "colvanta: no speech: %s; the game plays on silent\n", error.c_str());
            std::fflush(stderr);
        }
        return;
    }
    speech.Say("Speech on.", SpeechUrgency::Polite);
}

void SdlHost::Speak(const std::string& text, SpeechUrgency urgency) {
    if (speechOn) {
        speech.Say(text, urgency);
    }
}

bool SdlHost::GetSpeechSwitch(bool& on) {
    on = speechOn;
    return true;
}

void SdlHost::CleanUp() {
    speech.Close();
    audio.CleanUp();
    for (auto& entry : controllers) {
        SDL_GameControllerClose(entry.second);
    }
    controllers.clear();
    heldButtons.clear();
    heldKeys.clear();
    pending.clear();
    if (controllersReady) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        controllersReady = false;
    }
    window.CleanUp();
    if (videoReady) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoReady = false;
    }
}

uint64_t SdlHost::Now() {
    return SDL_GetTicks64() - startTicks;
}

void SdlHost::Queue(HostEvent::Kind kind, UINT key, WCHAR ch) {
    // Several exposes in a row need one frame.
    if (kind == HostEvent::Kind::Expose && !pending.empty() && pending.back().kind == HostEvent::Kind::Expose) {
        return;
    }
    HostEvent event;
    event.kind = kind;
    event.key = key;
    event.ch = ch;
    pending.push_back(event);
}

bool SdlHost::TakePending(HostEvent& event) {
    if (pending.empty()) {
        return false;
    }
    event = pending.front();
    pending.pop_front();
    return true;
}

void SdlHost::WaitForSdl(uint64_t ms) {
    const uint64_t slice = controllers.empty() ? IDLE_SLICE_MS : GAMEPAD_SLICE_MS;
    SDL_Event event;
    if (ms > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(std::min(ms, slice))) != 0) {
        Translate(event);
    }
    if (controllersReady) {
        // Reads the pads and looks for new ones; what it finds arrives as events below.
        SDL_GameControllerUpdate();
    }
    while (SDL_PollEvent(&event) != 0) {
        Translate(event);
    }
    // The desktop destroyed the window instead of asking it to close: the game closes as from
    // its close button (saved, exit 0). An X error about the window says so as surely as the
    // X server's notice, and may come first.
    if (window.Lost() && !lossReported) {
        lossReported = true;
        Queue(HostEvent::Kind::Close);
    }
}

bool SdlHost::WaitEvent(uint64_t deadline, HostEvent& event) {
    for (;;) {
        if (TakePending(event)) {
            return true;
        }
        const uint64_t now = Now();
        if (now >= deadline) {
            // Even when the deadline has passed, what already arrived is handed out first, so
            // overdue timers cannot keep the keys waiting.
            WaitForSdl(0);
            return TakePending(event);
        }
        WaitForSdl(deadline - now);
    }
}

void SdlHost::Pause(uint32_t ms) {
    // The window stays alive (it redraws itself on expose), but what arrives only waits in the
    // queue: nothing is handed out until the pause is over.
    // A close asked for from outside ends it: the game's longest pause (a timed game's new code)
    // lasts seconds, and a session that ends waits for nobody.
    const uint64_t deadline = Now() + ms;
    for (uint64_t now = Now(); now < deadline && !closeArrived; now = Now()) {
        WaitForSdl(deadline - now);
    }
}

void SdlHost::ShowScreen(const ScreenFrame& frame) {
    window.Show(frame);
}

void SdlHost::PlayWave(const uint8_t* data, size_t size) {
    audio.Play(data, size);
}

bool SdlHost::GetWindowPlace(HostWindowPlace& place) {
    return window.Place(place);
}

void SdlHost::Share(const std::string& text, const std::string& token) {
    // A clipboard that refuses leaves the text in the trace only; the game goes on.
    SDL_SetClipboardText(DesktopShareText(text, token).c_str());
}

void SdlHost::BringToFront() {
    window.BringToFront();
}

void SdlHost::PostRaise() {
    if (raiseEvent == 0) {
        return;  // not set up: there is no window to raise and no loop to wake
    }
    SDL_Event event{};
    event.type = raiseEvent;
    SDL_PushEvent(&event);
}

void SdlHost::PostClose() {
    if (raiseEvent == 0) {
        return;
    }
    SDL_Event event{};
    event.type = raiseEvent + 1;
    SDL_PushEvent(&event);
}

void SdlHost::Translate(const SDL_Event& event) {
    if (raiseEvent != 0 && (event.type == raiseEvent || event.type == raiseEvent + 1)) {
        // The platform tells a close from a raise itself: both are a Raise to it.
        closeArrived = closeArrived || event.type == raiseEvent + 1;
        Queue(HostEvent::Kind::Raise);
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            OnKeyDown(event.key);
            break;
        case SDL_KEYUP:
            OnKeyUp(event.key);
            break;
        case SDL_TEXTINPUT:
            OnText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event.window);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OnControllerAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            OnControllerRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            OnButton(event.cbutton, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            OnButton(event.cbutton, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            OnPointer(event);
            break;
        case SDL_MOUSEWHEEL:
            OnWheel(event.wheel);
            break;
        case SDL_SYSWMEVENT:
            window.NoticesLoss(event);  // looked at once the events are in (WaitForSdl)
            break;
        case SDL_QUIT:
            // The close button (SDL turns closing the only window into a quit request) or the
            // desktop session ending.
            Queue(HostEvent::Kind::Close);
            break;
        default:
            break;
    }
}

void SdlHost::OnKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (key.repeat != 0) {
        // A held key repeats as the handset's keys do; a press nobody understood stays silent.
        auto held = heldKeys.find(code);
        if (held != heldKeys.end()) {
            Queue(HostEvent::Kind::KeyDown, held->second);
        }
        return;
    }
    if (key.keysym.sym == SDLK_F11) {
        window.ToggleFullscreen();
        return;
    }
    if (key.keysym.sym == SDLK_F3) {
        SwitchSpeech(!speechOn);
        return;
    }
    const UINT handsetKey = HandsetKeyForKeyboard(key.keysym.sym, key.keysym.mod);
    if (handsetKey == 0) {
        unknownPress = code;
        return;
    }
    unknownPress = SDL_SCANCODE_UNKNOWN;
    heldKeys[code] = handsetKey;
    Queue(HostEvent::Kind::KeyDown, handsetKey);
}

void SdlHost::OnKeyUp(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code == unknownPress) {
        unknownPress = SDL_SCANCODE_UNKNOWN;
    }
    auto held = heldKeys.find(code);
    if (held == heldKeys.end()) {
        return;
    }
    const UINT handsetKey = held->second;
    heldKeys.erase(held);
    Queue(HostEvent::Kind::KeyUp, handsetKey);
}

void SdlHost::OnText(const char* text) {
    std::u16string units;
    AppendUtf8AsUtf16(text, units);
    // A press the table did not know, whose character is a handset symbol, becomes that key:
    // still one key for one press.
    if (unknownPress != SDL_SCANCODE_UNKNOWN && units.size() == 1) {
        const UINT handsetKey = HandsetKeyForCharacter(units[0]);
        if (handsetKey != 0) {
            heldKeys[unknownPress] = handsetKey;
            unknownPress = SDL_SCANCODE_UNKNOWN;
            Queue(HostEvent::Kind::KeyDown, handsetKey);
        }
    }
    for (char16_t unit : units) {
        Queue(HostEvent::Kind::Char, 0, unit);
    }
}

void SdlHost::OnWindowEvent(const SDL_WindowEvent& change) {
    if (change.windowID != window.Id()) {
        return;
    }
    switch (change.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (focused) {
                focused = false;
                Queue(HostEvent::Kind::FocusOut);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focused) {
                focused = true;
                Queue(HostEvent::Kind::FocusIn);
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
            window.Redraw();
            Queue(HostEvent::Kind::Expose);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            window.Redraw();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window.Resized();
            break;
        default:
            break;
    }
}

void SdlHost::OnControllerAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers.count(id) != 0) {
        // Already open (SDL announces the pads present at start-up too): drop the extra reference.
        SDL_GameControllerClose(pad);
        return;
    }
    controllers[id] = pad;
}

void SdlHost::OnControllerRemoved(SDL_JoystickID id) {
    auto found = controllers.find(id);
    if (found == controllers.end()) {
        return;
    }
    // Buttons held on a pad that goes away are released, so no key stays down.
    for (auto held = heldButtons.begin(); held != heldButtons.end();) {
        if (held->first.first == id) {
            Queue(HostEvent::Kind::KeyUp, held->second);
            held = heldButtons.erase(held);
        } else {
            ++held;
        }
    }
    SDL_GameControllerClose(found->second);
    controllers.erase(found);
}

void SdlHost::OnButton(const SDL_ControllerButtonEvent& button, bool down) {
    const auto id = std::make_pair(button.which, static_cast<int>(button.button));
    if (!down) {
        auto held = heldButtons.find(id);
        if (held != heldButtons.end()) {
            Queue(HostEvent::Kind::KeyUp, held->second);
            heldButtons.erase(held);
        }
        return;
    }
    const UINT handsetKey = HandsetKeyForButton(static_cast<SDL_GameControllerButton>(button.button));
    if (handsetKey == 0 || controllers.count(button.which) == 0) {
        return;
    }
    heldButtons[id] = handsetKey;
    Queue(HostEvent::Kind::KeyDown, handsetKey);
}

void SdlHost::OnPointer(const SDL_Event& event) {
    const bool mouse =
        event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEMOTION;
    // SDL also gives a finger as a mouse; the finger itself is taken, so its copy is left out.
    if (mouse && (event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) {
        return;
    }
    int x = 0;
    int y = 0;
    const bool onScreen = window.ScreenPoint(event, x, y);
    if (event.type == SDL_MOUSEMOTION && onScreen) {
        mouseX = x;
        mouseY = y;
    }
    const bool ours =
        mouse ? pointer == Pointer::Mouse : pointer == Pointer::Finger && event.tfinger.fingerId == pointerFinger;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            // One pointer: a second finger, or the mouse while a finger is down, is not another.
            if (pointer != Pointer::Up || !onScreen || (mouse && event.button.button != SDL_BUTTON_LEFT)) {
                return;
            }
            pointer = mouse ? Pointer::Mouse : Pointer::Finger;
            pointerFinger = mouse ? 0 : event.tfinger.fingerId;
            pending.push_back(HostEvent::Pointer(HostEvent::Kind::PointerDown, x, y));
            break;
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
            // Off the picture the point stays at its edge, so a drag goes on to the end.
            if (ours) {
                pending.push_back(HostEvent::Pointer(HostEvent::Kind::PointerMove, x, y));
            }
            break;
        default:
            if (ours && (!mouse || event.button.button == SDL_BUTTON_LEFT)) {
                pointer = Pointer::Up;
                pending.push_back(HostEvent::Pointer(HostEvent::Kind::PointerUp, x, y));
            }
            break;
    }
}

void SdlHost::OnWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.windowID != window.Id() || wheel.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches != 0) {
        HostEvent event = HostEvent::Pointer(HostEvent::Kind::Wheel, mouseX, mouseY);
        event.wheel = notches;
        pending.push_back(event);
    }
}
