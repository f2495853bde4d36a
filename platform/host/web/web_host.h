// The browser host: the screen is the page's canvas, events come from the page's keys, keypad and
// focus, the clock is performance.now(), and sounds play through Web Audio. The blocking wait
// gives control back to the browser (Asyncify) until an event arrives or the deadline passes, so
// the program's message loop and the dialogs' nested loops run unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_changes.h"
#include "platform/host/host.h"

// The home folder in the browser's file system, which the page keeps in IndexedDB.
constexpr char WEB_HOME[] = "/colvanta";

// The events the page sends, each as its index here and named as the page's script calls it.
struct WebEventKind {
    const char* name;
    HostEvent::Kind kind;
};
inline constexpr WebEventKind WEB_EVENT_KINDS[] = {
    {"KeyDown", HostEvent::Kind::KeyDown},
    {"KeyUp", HostEvent::Kind::KeyUp},
    {"Char", HostEvent::Kind::Char},
    {"FocusOut", HostEvent::Kind::FocusOut},
    {"FocusIn", HostEvent::Kind::FocusIn},
    {"Expose", HostEvent::Kind::Expose},
    {"Close", HostEvent::Kind::Close},
    {"Raise", HostEvent::Kind::Raise},
    {"PointerDown", HostEvent::Kind::PointerDown},
    {"PointerMove", HostEvent::Kind::PointerMove},
    {"PointerUp", HostEvent::Kind::PointerUp},
    {"Wheel", HostEvent::Kind::Wheel},
};

class WebHost final : public Host {
public:
    WebHost();
    // The program has ended: the page says so.
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    uint64_t Now() override;
    bool WaitEvent(uint64_t deadline, HostEvent& event) override;
    void Pause(uint32_t ms) override;
    void ShowScreen(const ScreenFrame& frame) override;
    void PlayWave(const uint8_t* data, size_t size) override;
    void TextInput(bool on) override;

    void Share(const std::string& text, const std::string& token) override;
    bool FullDialogFont(std::vector<uint8_t>& bytes) override;
    void Speak(const std::string& text, SpeechUrgency urgency) override;
    void DescribeScreen(const std::string& name, const std::string& text) override;
    void BringToFront() override;
    void PostRaise() override;

private:
    bool TakeEvent(HostEvent& event);
    void TellPage();
    void TellTyping(bool always);

    // What the page was last told of the screen.
    struct PageState {
        std::string left;  // what the soft keys say, UTF-8
        std::string right;
        bool clockRuns = false;
    };

    double start = 0;
    bool typingShown = false;  // a field to type into has the focus
    std::string typedText;     // the focused field's text, UTF-8, as the page was last told
    int typedLimit = 0;
    bool told = false;
    PageState shown;
    std::deque<HostEvent> pending;
    std::vector<uint32_t> rgba;  // the last frame as the canvas takes it: the bytes R, G, B, A per pixel
    FrameChanges changes;        // which rows of a new frame differ from the last
};

std::unique_ptr<Host> CreateWebHost();
// A line the page shows over the game (a shared game that could not be read, say).
void ShowWebNotice(const std::string& text);
