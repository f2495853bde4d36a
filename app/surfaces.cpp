#include "app/surfaces.h"

#include "app/screen_objects.h"
#include "game/colour_set.h"
#include "game/game.h"

// Static objects are constructed in the order they are defined in this file. The colour set and
// the game are defined above the four Surfaces, in this same file, so that they are built before
// them and destroyed after them.

ColourSet colourSet;
Game game;

Surface boardBackground;
Surface titleBackground;
Surface backBuffer;
Surface displaySurface;

// The globals set at start-up are kept with the rest of the shell's state (shell_state.cpp).
