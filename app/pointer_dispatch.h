// Where the pointer becomes action on the two screens. A tap does what the keys that do the same
// thing do, through the very same key handling, so its sounds, frames, saves and timers are
// theirs: a menu line is chosen as Down and the action key would choose it; on the game screen a
// colour is selected, a hole of the current row takes the selected colour, the soft-key labels
// are the soft keys, a long press on a colour sets its memo mark as the digit keys do, and on a
// finished game the boards start the next one. A tap acts when the pointer lets go on the thing it
// went down on; anything else (a drag between two places, a point on nothing) does nothing.
#pragma once

#include <cstdint>

#include "platform/types.h"

// How long a press on a colour lasts to set its memo mark instead of selecting it.
constexpr DWORD LONG_PRESS_MS = 500;

// The points are in screen pixels. Both run only once the screen is built.
void OnPointerDown(int32_t x, int32_t y);
void OnPointerUp(int32_t x, int32_t y);
