// The objects that live on the frame for the whole run (the colour set, the game, the menu cursor
// sprite, the five menus with their cursors), the switches the menus set, and the scene drawn
// over each frame's background. The start-up shell calls the three operations at fixed points.
#pragma once

#include <cstdint>

#include "platform/types.h"

class ColourSet;
class Game;
class MenuScreen;
class Surface;
struct Sprite;

// Static objects, defined with the four Surfaces so that they are built before them and
// destroyed after them: first the colour set, then the game.
extern ColourSet colourSet;
extern Game game;

// The menus and their switch are kept with the rest of the shell's state (ShellState).
// The ball that marks the selected menu line; shared by the five menu cursors.
extern Sprite*& menuCursorSprite;
extern MenuScreen*& mainMenu;
extern MenuScreen*& newGameMenu;
extern MenuScreen*& timedMenu;
extern MenuScreen*& gameMenu;
extern MenuScreen*& optionsMenu;
// The menu that takes the menu keys and is drawn while no game is shown; never null once the
// screen is built.
extern MenuScreen*& currentMenu;
// 1 once the timed mode has been chosen in the menus; the next game started from a level menu
// takes it as its mode.
extern int32_t& timedChoice;

// Builds the screen objects; runs at the end of BuildScreen, once the back buffer exists.
void BuildScreenObjects(HWND window);
// Draws the game (while inGame) or the current menu into the composed frame.
void DrawScene(Surface& surface);
// Releases what BuildScreenObjects made; runs from TearDownScreen after GAPI is closed.
void ReleaseScreenObjects();
