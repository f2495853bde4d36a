// Which handset key a desktop key or a gamepad button stands for. Pure functions, so the whole
// map can be checked as a table without a window.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/types.h"

// The handset key for a keyboard key with its modifiers, or 0 when the key means nothing to the
// handset. Shift turns the 8 and 3 keys into star and pound (their characters on a common
// layout), so a shifted 8 is star and never the digit.
UINT HandsetKeyForKeyboard(SDL_Keycode sym, Uint16 mod);

// The handset key for a typed character ('0'..'9', '*', '#'), or 0. Used for a press that the
// key table does not know, so that layouts which reach * or # some other way still work.
UINT HandsetKeyForCharacter(char32_t ch);

// The handset key for a gamepad button, or 0.
UINT HandsetKeyForButton(SDL_GameControllerButton button);

// Appends the UTF-16 code units of UTF-8 text (typed text arrives as UTF-8).
void AppendUtf8AsUtf16(const char* text, std::u16string& out);
