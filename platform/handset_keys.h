// The handset's keypad, named once: the code each key sends and the name a script, the page and
// the fuzzer call it by. Every host turns its machine's keys into these codes; the game reads them.
#pragma once

#include <string_view>

#include "platform/types.h"

constexpr UINT KEY_UP = VK_UP;
constexpr UINT KEY_DOWN = VK_DOWN;
constexpr UINT KEY_LEFT = VK_LEFT;
constexpr UINT KEY_RIGHT = VK_RIGHT;
constexpr UINT KEY_ACTION = VK_RETURN;
constexpr UINT KEY_LEFT_SOFT = VK_F1;
constexpr UINT KEY_RIGHT_SOFT = VK_F2;
constexpr UINT KEY_BACK = VK_ESCAPE;
constexpr UINT KEY_STAR = VK_F8;
constexpr UINT KEY_POUND = VK_F9;

// A digit key's code is its character.
constexpr UINT HandsetDigitKey(int digit) {
    return '0' + static_cast<UINT>(digit);
}

struct HandsetKeyName {
    const char* name;
    UINT key;
};

// Every key of the keypad with its name, the digits last.
inline constexpr HandsetKeyName HANDSET_KEYS[] = {
    {"UP", KEY_UP},
    {"DOWN", KEY_DOWN},
    {"LEFT", KEY_LEFT},
    {"RIGHT", KEY_RIGHT},
    {"ACTION", KEY_ACTION},
    {"SOFT1", KEY_LEFT_SOFT},
    {"SOFT2", KEY_RIGHT_SOFT},
    {"BACK", KEY_BACK},
    {"STAR", KEY_STAR},
    {"POUND", KEY_POUND},
    {"0", HandsetDigitKey(0)},
    {"1", HandsetDigitKey(1)},
    {"2", HandsetDigitKey(2)},
    {"3", HandsetDigitKey(3)},
    {"4", HandsetDigitKey(4)},
    {"5", HandsetDigitKey(5)},
    {"6", HandsetDigitKey(6)},
    {"7", HandsetDigitKey(7)},
    {"8", HandsetDigitKey(8)},
    {"9", HandsetDigitKey(9)},
};

// The key a name stands for (UP, SOFT1, 7, ...); false for any other name.
constexpr bool HandsetKeyByName(std::string_view name, UINT& key) {
    for (const HandsetKeyName& entry : HANDSET_KEYS) {
        if (name == entry.name) {
            key = entry.key;
            return true;
        }
    }
    return false;
}

// Whether a code is one the keypad sends.
constexpr bool IsHandsetKey(UINT key) {
    for (const HandsetKeyName& entry : HANDSET_KEYS) {
        if (key == entry.key) {
            return true;
        }
    }
    return false;
}
