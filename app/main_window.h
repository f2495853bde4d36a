// The program's spine: entry and message loop, the single main window, the building and tearing
// down of the screen, and the composition of every frame.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/winmain.h"

constexpr const WCHAR* MAIN_WINDOW_CLASS = u"Colvanta.MainWindow";
constexpr const WCHAR* MAIN_WINDOW_TITLE = u"Colvanta";
constexpr uintptr_t APP_ICON = 101;
constexpr uintptr_t BOARD_BITMAP = 104;
constexpr uintptr_t TITLE_BITMAP = 123;

// WinMain (platform/winmain.h) runs the program: the exit code is the quit message's wParam, or 0
// when start-up ends it.
// Brings a running copy forward and answers 0, or creates and shows the main window and builds
// the screen and answers 1.
int StartUp(HINSTANCE instance);
void DefineMainWindowClass(HINSTANCE instance, LPCWSTR className);
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the display, converts the two backgrounds, allocates the back buffer and builds the
// screen objects. Stops with nothing built when GAPI cannot be opened.
void BuildScreen(HWND window);
// Composes one whole frame into the back buffer and shows it; skipped while no screen is built.
void ComposeFrame();
// Closes GAPI and releases the screen objects (only those that were built).
void TearDownScreen();
