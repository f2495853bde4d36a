// Everything the shell changes while the program runs, gathered in one record so that a fresh
// start is one assignment. The program starts once per process and never needs that; a test
// process runs it many times (tests/app/program_fixture.h). The names the shell reads these by
// (inGame, currentMenu, gameEndWatch ...) are references into `shell`, declared beside the code
// that uses them. A new piece of shell state that outlives a message goes here.
#pragma once

#include <cstdint>

#include "app/game_end_watch.h"
#include "app/game_ends.h"
#include "platform/types.h"

class MenuScreen;
class Statistics;
struct Sprite;

// The one pointer's press while it is down: what it went down on (a target of pointer_dispatch:
// its kind and index) and when.
struct PointerPress {
    int32_t kind = 0;
    int32_t index = 0;
    DWORD time = 0;
    bool down = false;
};

struct ShellState {
    // Set at start-up (surfaces.h).
    HINSTANCE appInstance = nullptr;
    HWND mainWindow = nullptr;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // The screen shown and whether frames can be composed (surfaces.h).
    int32_t inGame = 0;
    int32_t screenReady = 0;
    // The menus and the switches they set (screen_objects.h).
    Sprite* menuCursorSprite = nullptr;
    MenuScreen* mainMenu = nullptr;
    MenuScreen* newGameMenu = nullptr;
    MenuScreen* timedMenu = nullptr;
    MenuScreen* gameMenu = nullptr;
    MenuScreen* optionsMenu = nullptr;
    MenuScreen* currentMenu = nullptr;
    int32_t timedChoice = 0;
    // The game-end watch, the statistics it feeds and the ends told so far (game_ends.h).
    GameEndWatch gameEndWatch;
    Statistics* statistics = nullptr;
    GameEndsTold gameEndsTold;
    // The pointer (pointer_dispatch.cpp).
    PointerPress press;
};

extern ShellState shell;

// Leaves the shell as a fresh process has it. Only once the window of the last run is gone
// (its close released what the menus and the statistics held).
void ResetShellState();
