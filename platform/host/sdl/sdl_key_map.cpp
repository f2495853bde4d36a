/*
 * Three stateless lookups, for a keyboard key, a typed character and a gamepad button, lead to one
 * small set of virtual key codes, so the same handset key has the same code whichever device it
 * came from. Zero is kept free to mean no key. The last function is separate and only converts
 * text.
 */
#include "platform/host/sdl/sdl_key_map.h"

#include "platform/utf16.h"

namespace {

// Star and pound share the codes of F8 and F9, so those two desktop keys land on them as well.
constexpr UINT KEY_STAR = VK_F8;
constexpr UINT KEY_POUND = VK_F9;

}  // namespace

UINT HandsetKeyForKeyboard(SDL_Keycode sym, Uint16 mod) {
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
            // Without this return, a shifted 5 would fall through to the line below and count as
            // the digit 5.
            return 0;
        }
        return '0' + static_cast<UINT>(sym - SDLK_0);
    }
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own case below. SDLK_KP_5 is 4 past
    // SDLK_KP_1 and gives '1' + 4 = '5'. Shift is ignored from here on.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        return '1' + static_cast<UINT>(sym - SDLK_KP_1);
    }
    switch (sym) {
        case SDLK_KP_0:
            return '0';
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return VK_RETURN;
        case SDLK_F1:
            return VK_F1;
        case SDLK_F2:
            return VK_F2;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
            // Back; in a name field the platform turns it into deleting a character.
            return VK_ESCAPE;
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

UINT HandsetKeyForCharacter(char32_t ch) {
    if (ch >= U'0' && ch <= U'9') {
        // A digit's virtual key code equals its ASCII code, so no table is needed.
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

UINT HandsetKeyForButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return VK_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return VK_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return VK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return VK_RIGHT;
        case SDL_CONTROLLER_BUTTON_A:
            return VK_RETURN;
        case SDL_CONTROLLER_BUTTON_B:
            return VK_ESCAPE;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return VK_F1;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return VK_F2;
        case SDL_CONTROLLER_BUTTON_X:
            return KEY_POUND;
        case SDL_CONTROLLER_BUTTON_Y:
            return KEY_STAR;
        default:
            return 0;
    }
}

void AppendUtf8AsUtf16(const char* text, std::u16string& out) {
    // Text already in out stays in front of the new units.
    out += utf16::FromUtf8Loose(text);
}
