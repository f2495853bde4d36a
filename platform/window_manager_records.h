// The records behind window classes and windows; shared by the two halves of WindowManager.
#pragma once

#include <memory>
#include <string>

#include "platform/window_manager.h"

struct WindowManager::WindowClass {
    WORD atom = 0;
    std::u16string name;
    WNDCLASSW definition = {};
};

// The device context of one window, as BeginPaint hands it out.
struct WindowDeviceContext {
    HWND window;
};

struct WindowManager::Window {
    std::u16string className;
    WORD atom = 0;
    WNDPROC procedure = nullptr;
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;  // child windows
    HWND owner = nullptr;   // owned top-level windows (dialogs)
    int id = 0;             // a child's control id
    HINSTANCE instance = nullptr;
    bool visible = false;
    bool needsPaint = false;
    bool destroying = false;
    LONG_PTR userData = 0;
    std::unique_ptr<WindowDeviceContext> dc;
};
