// The objects that live on the frame (menus, their cursors, the colour set, the game) and the
// scene drawn over each frame's background. The start-up shell calls these at fixed points.
#pragma once

#include "platform/types.h"

class Surface;

// Builds the screen objects; runs at the end of BuildScreen, once the back buffer exists.
void BuildScreenObjects(HWND window);
// Draws the game (while inGame) or the current menu into the composed frame.
void DrawScene(Surface& surface);
// Releases what BuildScreenObjects made; runs from TearDownScreen after GAPI is closed.
void ReleaseScreenObjects();
