// The test platform (support/platform_fixture.h) for dialog tests, driven by a list of steps
// instead of a script: each step is a host event (a key pressed, a character typed, ...) or a
// check that runs when the program is idle, so a test can look at the screen and the controls
// while a modal dialog is open. When the steps run out the host asks the program to close, as the
// end of a script does.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_manager.h"
#include "platform/display.h"
#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/screen_image.h"
#include "support/platform_fixture.h"
#include "support/quiet_host.h"

class StepHost : public QuietHost {
public:
    StepHost() : screen(ScreenImage::WIDTH * ScreenImage::HEIGHT, 0) {}

    // A key as the keypad gives it: pressed, then released once the program is idle.
    void Key(UINT key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Event(HostEvent::Kind::KeyDown, key);
            Event(HostEvent::Kind::KeyUp, key);
        }
    }
    // Characters typed, as the desktop's text input hands them over (UTF-16 units).
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            HostEvent event;
            event.kind = HostEvent::Kind::Char;
            event.ch = c;
            steps.push_back(Step{event, nullptr});
        }
    }
    // The pointer at a screen point; a wheel turn carries its notches.
    void Pointer(HostEvent::Kind kind, int x, int y, int wheel = 0) {
        HostEvent event = HostEvent::Pointer(kind, x, y);
        event.wheel = wheel;
        steps.push_back(Step{event, nullptr});
    }
    void Tap(int x, int y) {
        Pointer(HostEvent::Kind::PointerDown, x, y);
        Pointer(HostEvent::Kind::PointerUp, x, y);
    }
    void Event(HostEvent::Kind kind, UINT key = 0) {
        HostEvent event;
        event.kind = kind;
        event.key = key;
        steps.push_back(Step{event, nullptr});
    }
    // Runs when the program is next idle, after the steps queued before it.
    void Check(std::function<void()> check) { steps.push_back(Step{HostEvent{}, std::move(check)}); }

    uint64_t Now() override { return now; }
    bool WaitEvent(uint64_t deadline, HostEvent& event) override {
        ++idles;
        if (!steps.empty()) {
            Step step = std::move(steps.front());
            steps.pop_front();
            if (!step.check) {
                event = step.event;
                return true;
            }
            // The program handles what the check did before the next step.
            step.check();
            return false;
        }
        if (deadline != UINT64_MAX) {
            now = deadline;
            return false;
        }
        // Out of steps: close, as a script's end does; a program that never closes fails the test.
        if (++closes > 50) {
            ADD_FAILURE() << "the program does not close";
            std::abort();
        }
        event.kind = HostEvent::Kind::Close;
        return true;
    }
    void Pause(uint32_t ms) override { now += ms; }
    void ShowScreen(const ScreenFrame& frame) override {
        if (!frame.Empty()) {
            ConvertScreenFrame(frame, screen.data(), ScreenImage::WIDTH);
            ++shown;
        }
    }
    void TextInput(bool on) override { textInput.push_back(on); }

    uint32_t Pixel(int x, int y) const { return screen[static_cast<size_t>(y) * ScreenImage::WIDTH + x]; }
    // Pixels inside rect (screen coordinates) that differ from colour.
    int CountDifferent(const RECT& rect, uint32_t colour) const {
        int count = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            for (LONG x = rect.left; x < rect.right; ++x) {
                count += Pixel(static_cast<int>(x), static_cast<int>(y)) != colour ? 1 : 0;
            }
        }
        return count;
    }
    int Shown() const { return shown; }
    // Each start (true) and stop (false) of typing the dialogs told, in order.
    const std::vector<bool>& TextInputTold() const { return textInput; }
    int Idles() const { return idles; }

private:
    struct Step {
        HostEvent event;
        std::function<void()> check;
    };
    std::deque<Step> steps;
    std::vector<uint32_t> screen;
    std::vector<bool> textInput;
    uint64_t now = 0;
    int shown = 0;
    int closes = 0;
    int idles = 0;
};

class DialogFixture {
public:
    std::vector<std::string> TraceLines(const std::string& containing = "") {
        std::vector<std::string> lines;
        for (std::string line : platform.TraceLines()) {
            // Without the virtual time in front.
            line = line.substr(line.find(' ') + 1);
            if (line.find(containing) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    StepHost host;
    Platform& GetPlatform() { return platform.GetPlatform(); }
    DialogManager& Dialogs() { return GetPlatform().Dialogs(); }
    Display& GetDisplay() { return platform.GetDisplay(); }
    const std::string& Home() const { return platform.Home(); }

private:
    PlatformFixture platform{{.host = &host}};
};
