/*
 * Turns desktop input into handset key codes through fixed tables, holding no state between calls.
 * Keyboard keys, typed characters and gamepad buttons each have their own lookup, and all three
 * answer 0 for input without a handset key, so a caller must test for 0 before sending a press.
 * Text conversion stands apart from the lookups and only extends the caller's string.
 */
#include "platform/host/sdl/sdl_key_map.h"

#include "platform/handset_keys.h"
#include "platform/utf16.h"

UINT HandsetKeyForKeyboard(SDL_Keycode sym, Uint16 mod) {
    // SDL reports the same keycode with or without Shift, so the modifier has to decide between
    // digit and symbol; either Shift key counts.
    const bool shifted = (mod & KMOD_SHIFT) != 0;
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        if (shifted) {
            // Only the two shifted digits that carry the handset's symbols count; a shifted 1
            // ('!') is not a digit press.
            if (sym == SDLK_8) {
                return KEY_STAR;
            }
            if (sym == SDLK_3) {
                return KEY_POUND;
            }
            return 0;
        }
        return HandsetDigitKey(sym - SDLK_0);
    }
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        // SDL numbers the keypad from 1 to 9, then 0: SDLK_KP_4 gives 1 + 3 = 4, while SDLK_KP_0
        // lies past this range and needs its own case below. Shift is not looked at here.
        return HandsetDigitKey(1 + (sym - SDLK_KP_1));
    }
    switch (sym) {
        case SDLK_KP_0:
            return HandsetDigitKey(0);
        case SDLK_UP:
            return KEY_UP;
        case SDLK_DOWN:
            return KEY_DOWN;
        case SDLK_LEFT:
            return KEY_LEFT;
        case SDLK_RIGHT:
            return KEY_RIGHT;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return KEY_ACTION;
        case SDLK_F1:
            return KEY_LEFT_SOFT;
        case SDLK_F2:
            return KEY_RIGHT_SOFT;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
            // Back; in a name field the platform turns it into deleting a character.
            return KEY_BACK;
        case SDLK_KP_MULTIPLY:
        case SDLK_ASTERISK:
        case SDLK_F8:
            return KEY_STAR;
        case SDLK_HASH:
        case SDLK_KP_HASH:
        case SDLK_F9:
            return KEY_POUND;
        default:
            return 0;
    }
}

// Matches ASCII only, so digits of other scripts give 0.
UINT HandsetKeyForCharacter(char32_t ch) {
    if (ch >= U'0' && ch <= U'9') {
        return static_cast<UINT>(ch);
    }
    if (ch == U'*') {
        return KEY_STAR;
    }
    if (ch == U'#') {
        return KEY_POUND;
    }
    return 0;
}

// Buttons not listed, SDL's invalid button included, fall to the default and give 0.
UINT HandsetKeyForButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KEY_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KEY_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KEY_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KEY_RIGHT;
        case SDL_CONTROLLER_BUTTON_A:
            return KEY_ACTION;
        case SDL_CONTROLLER_BUTTON_B:
            return KEY_BACK;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KEY_LEFT_SOFT;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KEY_RIGHT_SOFT;
        case SDL_CONTROLLER_BUTTON_X:
            return KEY_POUND;
        case SDL_CONTROLLER_BUTTON_Y:
            return KEY_STAR;
        default:
            return 0;
    }
}

// What out already holds stays in front, so repeated calls build up one string.
void AppendUtf8AsUtf16(const char* text, std::u16string& out) {
    out += utf16::FromUtf8Loose(text);
}
