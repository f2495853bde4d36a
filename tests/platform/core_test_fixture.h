// The test platform (support/platform_fixture.h) for a test of the platform core, with a window
// class whose procedure writes every message it gets into a log, so a test can read what arrived
// in which order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"
#include "support/platform_fixture.h"

using CoreOptions = PlatformOptions;

class CoreFixture : public PlatformFixture {
public:
    explicit CoreFixture(const CoreOptions& given = CoreOptions()) : PlatformFixture(given) {
        current = this;
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = LoggingProc;
        windowClass.lpszClassName = CLASS_NAME;
        RegisterClassW(&windowClass);
    }
    ~CoreFixture() { current = nullptr; }
    CoreFixture(const CoreFixture&) = delete;
    CoreFixture& operator=(const CoreFixture&) = delete;

    static constexpr const WCHAR* CLASS_NAME = u"Test.Window";

    // A window of the logging class; messages to it are logged as "<name>:<message>[:wParam]".
    HWND MakeWindow(const std::string& name, DWORD style = 0, HWND parent = nullptr, int id = 0) {
        std::u16string title(name.begin(), name.end());
        creating = name;
        HWND window = CreateWindowExW(0, CLASS_NAME, title.c_str(), style, 0, 0, 176, 220, parent,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        creating.clear();
        return window;
    }

    // The program's loop: runs until the quit message, as WinMain does.
    int RunLoop() {
        MSG message = {};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return static_cast<int>(message.wParam);
    }

    std::vector<std::string> log;
    // Runs inside the procedure before the message is handled by default; answers a result when
    // it handles the message itself.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> onMessage;

    static CoreFixture* current;

private:
    static const char* MessageName(UINT message) {
        switch (message) {
            case WM_CREATE:
                return "create";
            case WM_DESTROY:
                return "destroy";
            case WM_SETFOCUS:
                return "setfocus";
            case WM_KILLFOCUS:
                return "killfocus";
            case WM_PAINT:
                return "paint";
            case WM_CLOSE:
                return "close";
            case WM_KEYDOWN:
                return "keydown";
            case WM_KEYUP:
                return "keyup";
            case WM_CHAR:
                return "char";
            case WM_TIMER:
                return "timer";
            case WM_SETTEXT:
                return "settext";
            case WM_GETTEXT:
                return "gettext";
            case WM_LBUTTONDOWN:
                return "press";
            case WM_MOUSEMOVE:
                return "move";
            case WM_LBUTTONUP:
                return "release";
            case WM_MOUSEWHEEL:
                return "wheel";
            default:
                return nullptr;
        }
    }

    static LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        CoreFixture* self = current;
        std::string name;
        for (const auto& [handle, each] : self->names) {
            if (handle == window) {
                name = each;
            }
        }
        if (name.empty()) {
            // The window being made: its WM_CREATE comes before CreateWindowExW returns.
            name = self->creating;
            self->names.push_back({window, name});
        }
        const char* text = MessageName(message);
        std::string entry = name + ":" + (text != nullptr ? text : std::to_string(message));
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_TIMER ||
            message >= WM_USER) {
            entry += ":" + std::to_string(wParam);
        }
        if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP ||
            message == WM_MOUSEWHEEL) {
            entry += ":" + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam));
        }
        if (message == WM_MOUSEWHEEL) {
            entry += ":" + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam));
        }
        if (message != WM_SETTEXT && message != WM_GETTEXT) {
            self->log.push_back(entry);
        }
        if (self->onMessage) {
            std::optional<LRESULT> handled = self->onMessage(window, message, wParam, lParam);
            if (handled) {
                return *handled;
            }
        }
        if (message == WM_DESTROY && window == self->quitOnDestroy) {
            PostQuitMessage(0);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

public:
    // The window whose WM_DESTROY ends the loop, as the program's main window does.
    HWND quitOnDestroy = nullptr;

private:
    std::vector<std::pair<HWND, std::string>> names;
    std::string creating;
};

inline CoreFixture* CoreFixture::current = nullptr;
