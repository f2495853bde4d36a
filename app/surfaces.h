// The program's objects of static lifetime and the globals set at start-up (kept in ShellState).
#pragma once

#include <cstdint>

#include "gfx/surface.h"
#include "platform/types.h"

// Constructed before WinMain in this order, each reading the display record; destroyed after it
// returns in the reverse order. All four have the display's steps and offset range.
extern Surface boardBackground;  // the board picture, shown behind a game
extern Surface titleBackground;  // the title picture, shown behind the menus
extern Surface backBuffer;       // the frame being composed
extern Surface displaySurface;   // owns no pixels: pointed at the frame buffer at every frame

extern HINSTANCE& appInstance;
extern HWND& mainWindow;
// The display's size, read from displaySurface at start-up (176 x 220 on the handset).
extern int32_t& screenWidth;
extern int32_t& screenHeight;
// 1 while the game screen is shown, 0 while a menu is.
extern int32_t& inGame;
// 1 from the end of BuildScreen to TearDownScreen: frames are composed only in between, so a
// repaint that comes before the screen exists (or after GAPI failed to open) draws nothing.
extern int32_t& screenReady;
