#include "app/main_window.h"

#include "app/narrator.h"
#include "app/pointer_dispatch.h"
#include "app/screen_objects.h"
#include "app/surfaces.h"
#include "app/window_dispatch.h"
#include "gfx/sprite.h"
#include "platform/gapi.h"
#include "platform/resource.h"
#include "platform/window.h"

namespace {

// One background picture converted into its Surface. Only the top-left screen-sized part of the
// bitmap reaches it; a bitmap that cannot be loaded leaves the Surface black.
void LoadBackground(Surface& surface, uintptr_t bitmapId) {
    Sprite* sprite = LoadSpriteResource(appInstance, backBuffer, bitmapId);
    surface.AllocateBuffer();
    BlitOpaque(surface, 0, 0, screenWidth, screenHeight, sprite, 0, 0);
    FreeSprite(sprite);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR commandLine, int /*showCommand*/) {
    if (StartUp(instance) == 0) {
        return 0;
    }
    // Says what changes after every message, the dialogs' own included, for the whole loop.
    Narrator narrator;
    SetDispatchObserver(&Narrator::Observe, &narrator);
    StartSharedGame(commandLine);
    MSG message = {};
    // A failing GetMessageW (below 0) ends the loop as the quit message does, instead of spinning.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    SetDispatchObserver(nullptr, nullptr);
    return static_cast<int>(message.wParam);
}

int StartUp(HINSTANCE instance) {
    HWND running = FindWindowW(MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE);
    if (running != nullptr) {
        // The lowest bit set brings the window forward together with the windows it owns.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(running) | 1));
        return 0;
    }
    appInstance = instance;
    DefineMainWindowClass(instance, MAIN_WINDOW_CLASS);
    HWND window = CreateWindowExW(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE, WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        return 0;
    }
    mainWindow = window;
    screenWidth = static_cast<int32_t>(displaySurface.props.cxWidth);
    screenHeight = static_cast<int32_t>(displaySurface.props.cyHeight);
    SHFullScreen(mainWindow, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    MoveWindow(mainWindow, 0, 0, screenWidth, screenHeight, FALSE);
    ShowWindow(mainWindow, SW_SHOW);
    BuildScreen(mainWindow);
    return 1;
}

void DefineMainWindowClass(HINSTANCE instance, LPCWSTR className) {
    WNDCLASSW windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCE(APP_ICON));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    // A failure shows at CreateWindowExW, which StartUp tests.
    RegisterClassW(&windowClass);
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            ComposeFrame();
            // Only validates the window: everything on screen comes through GAPI.
            PAINTSTRUCT paint = {};
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 1;
        }
        case WM_CLOSE:
            TearDownScreen();
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    // Timers, keys and commands act on the screen objects, so until BuildScreen has made them (or
    // after a failed GAPI open, or once they are released) they are left alone: keys do nothing
    // and commands fall to the default handling. The focus changes take care of this themselves.
    const bool built = screenReady != 0;
    switch (message) {
        case WM_SETFOCUS:
            OnFocusGained();
            return 0;
        case WM_KILLFOCUS:
            OnFocusLost();
            return 0;
        case WM_TIMER:
            if (built) {
                OnTimer(wParam);
            }
            return 0;
        case WM_KEYDOWN:
            if (built) {
                OnKeyDown(static_cast<UINT>(wParam));
            }
            return 0;
        case WM_LBUTTONDOWN:
            if (built) {
                OnPointerDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            if (built) {
                OnPointerUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            }
            return 0;
        case WM_MOUSEMOVE:
            // Nothing on the two screens follows a moving pointer: only where it goes down and
            // where it lets go count.
            return 0;
        default:
            if (built && OnCommand(message) != 0) {
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void BuildScreen(HWND window) {
    if (GXOpenDisplay(window, GX_FULLSCREEN) == 0) {
        return;
    }
    if (GXOpenInput() == 0) {
        return;
    }
    // The keys stay with the shell until a game is shown.
    GXCloseInput();
    LoadBackground(boardBackground, BOARD_BITMAP);
    LoadBackground(titleBackground, TITLE_BITMAP);
    nativeKeyColour = ToNativeColour(backBuffer, KEY_COLOUR);
    backBuffer.AllocateBuffer();
    BuildScreenObjects(window);
    screenReady = 1;
}

void ComposeFrame() {
    if (screenReady == 0) {
        return;
    }
    backBuffer.CopyFrom(inGame != 0 ? boardBackground : titleBackground);
    DrawScene(backBuffer);
    Present(displaySurface, backBuffer);
}

void TearDownScreen() {
    // Frames stop here: what they draw through is about to go.
    const int32_t wasReady = screenReady;
    screenReady = 0;
    GXCloseInput();
    GXCloseDisplay();
    if (wasReady != 0) {
        ReleaseScreenObjects();
    }
}
