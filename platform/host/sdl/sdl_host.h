// The desktop host: a real window, keyboard and gamepad, and an audio device.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/host/host.h"
#include "platform/host/sdl/sdl_audio.h"
#include "platform/host/sdl/sdl_host_module.h"
#include "platform/host/sdl/sdl_window.h"
#include "platform/host/sdl/speech_client.h"

// Opens the window; null with a one-line reason in error when there is no display.
std::unique_ptr<Host> CreateSdlHost(const SdlHostOptions& options, std::string& error);

class SdlHost final : public Host {
public:
    SdlHost() = default;
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Returns 0 with a one-line reason in error when no window can be opened.
    int SetUp(const SdlHostOptions& options, std::string& error);
    void CleanUp();

    uint64_t Now() override;
    bool WaitEvent(uint64_t deadline, HostEvent& event) override;
    void Pause(uint32_t ms) override;
    void ShowScreen(const ScreenFrame& frame) override;
    void PlayWave(const uint8_t* data, size_t size) override;
    // Onto the desktop's clipboard, with the command line that plays the token.
    void Share(const std::string& text, const std::string& token) override;
    void BringToFront() override;
    bool GetWindowPlace(HostWindowPlace& place) override;
    void Speak(const std::string& text, SpeechUrgency urgency) override;
    bool GetSpeechSwitch(bool& on) override;
    void PostRaise() override;
    void PostClose() override;

    // Turns one SDL event into what the platform sees: nothing, one event, or several (typed
    // text). Window chores (redraw on expose, F11) happen here too.
    void Translate(const SDL_Event& event);

    SdlWindow& Window() { return window; }
    SdlAudio& Audio() { return audio; }
    size_t ControllerCount() const { return controllers.size(); }

private:
    void Queue(HostEvent::Kind kind, UINT key = 0, WCHAR ch = 0);
    bool TakePending(HostEvent& event);
    // Waits at most ms (0: not at all) for SDL events and translates all that arrived.
    void WaitForSdl(uint64_t ms);
    void OnKeyDown(const SDL_KeyboardEvent& key);
    void OnKeyUp(const SDL_KeyboardEvent& key);
    void OnText(const char* text);
    void OnWindowEvent(const SDL_WindowEvent& change);
    void OnControllerAdded(int deviceIndex);
    void OnControllerRemoved(SDL_JoystickID id);
    void OnButton(const SDL_ControllerButtonEvent& button, bool down);
    // The left mouse button and the touch screen's first finger make one pointer.
    void OnPointer(const SDL_Event& event);
    void OnWheel(const SDL_MouseWheelEvent& wheel);
    // F3: speech on or off, said either way.
    void SwitchSpeech(bool on);

    SdlWindow window;
    SdlAudio audio;
    std::deque<HostEvent> pending;
    bool videoReady = false;
    bool controllersReady = false;
    Uint32 raiseEvent = 0;  // and raiseEvent + 1 for a close asked for from outside
    bool closeArrived = false;
    uint64_t startTicks = 0;
    bool focused = true;        // the platform starts as the active window
    bool lossReported = false;  // the window destroyed from outside has been turned into a close
    // What each held key pressed, so its release sends the same key even if Shift changed.
    std::map<SDL_Scancode, UINT> heldKeys;
    // The latest press the key table did not know; a character typed with it may still name a
    // handset key (a layout that reaches * or # another way).
    SDL_Scancode unknownPress = SDL_SCANCODE_UNKNOWN;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::map<std::pair<SDL_JoystickID, int>, UINT> heldButtons;
    // The pointer while it is down: the mouse, or the finger with that id.
    enum class Pointer { Up, Mouse, Finger };
    Pointer pointer = Pointer::Up;
    SDL_FingerID pointerFinger = 0;
    // Where the mouse was last seen over the screen: the wheel turns there.
    int mouseX = 0;
    int mouseY = 0;
    // Speech: off unless asked for; a server that cannot be reached is told once, then silence.
    SpeechClient speech;
    bool speechOn = false;
    bool speechWarned = false;
};
