// The keyboard and gamepad maps as tables: every key of the handset, the shifted symbols, and
// the keys that must stay silent.
#include "platform/host/sdl/sdl_key_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Table-driven checks of the functions that turn SDL input into handset keys, and of the one that
// appends typed UTF-8 to a UTF-16 string. Each test walks its own table and compares one call per
// row with the expected value, so the rows share no state and their order is free. In the key
// tables an expected 0 means the input gives no handset key.
struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    // SDL modifier bits held with the key. Lock bits arrive here as well as shift, so a map that
    // tested for any nonzero value would turn 8 under caps lock into star.
    Uint16 mod;
    UINT expected;
};

// Shift is applied to the unshifted keycode: SDLK_8 with either shift bit gives VK_F8, while
// shifted 1 gives 0 and does not fall back to '1'.
const KeyCase KEY_CASES[] = {
    {"up", SDLK_UP, KMOD_NONE, VK_UP},
    {"down", SDLK_DOWN, KMOD_NONE, VK_DOWN},
    {"left", SDLK_LEFT, KMOD_NONE, VK_LEFT},
    {"right", SDLK_RIGHT, KMOD_NONE, VK_RIGHT},
    {"enter", SDLK_RETURN, KMOD_NONE, VK_RETURN},
    {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, VK_RETURN},
    {"space", SDLK_SPACE, KMOD_NONE, VK_RETURN},
    {"F1 left soft key", SDLK_F1, KMOD_NONE, VK_F1},
    {"F2 right soft key", SDLK_F2, KMOD_NONE, VK_F2},
    {"escape is back", SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE},
    {"backspace is back", SDLK_BACKSPACE, KMOD_NONE, VK_ESCAPE},
    {"digit 0", SDLK_0, KMOD_NONE, '0'},
    {"digit 3", SDLK_3, KMOD_NONE, '3'},
    {"digit 8", SDLK_8, KMOD_NONE, '8'},
    {"digit 9", SDLK_9, KMOD_NONE, '9'},
    {"keypad 0", SDLK_KP_0, KMOD_NONE, '0'},
    {"keypad 1", SDLK_KP_1, KMOD_NONE, '1'},
    {"keypad 9", SDLK_KP_9, KMOD_NONE, '9'},
    {"keypad 8 with num lock", SDLK_KP_8, KMOD_NUM, '8'},
    {"shift 8 is star, not 8", SDLK_8, KMOD_LSHIFT, VK_F8},
    {"right shift 8 is star", SDLK_8, KMOD_RSHIFT, VK_F8},
    {"shift 3 is pound, not 3", SDLK_3, KMOD_LSHIFT, VK_F9},
    {"shift 1 is no digit", SDLK_1, KMOD_LSHIFT, 0},
    {"caps lock is not shift", SDLK_8, KMOD_CAPS, '8'},
    {"num lock leaves digits", SDLK_3, KMOD_NUM, '3'},
    {"keypad star", SDLK_KP_MULTIPLY, KMOD_NONE, VK_F8},
    {"star key of a layout", SDLK_ASTERISK, KMOD_NONE, VK_F8},
    {"F8 star", SDLK_F8, KMOD_NONE, VK_F8},
    {"pound key of a layout", SDLK_HASH, KMOD_NONE, VK_F9},
    {"F9 pound", SDLK_F9, KMOD_NONE, VK_F9},
    {"letter", SDLK_a, KMOD_NONE, 0},
    {"F11 belongs to the window", SDLK_F11, KMOD_NONE, 0},
    {"F3", SDLK_F3, KMOD_NONE, 0},
    {"shift alone", SDLK_LSHIFT, KMOD_LSHIFT, 0},
    {"tab", SDLK_TAB, KMOD_NONE, 0},
};

TEST(SdlKeyMap, KeyboardKeysGiveTheirHandsetKey) {
    for (const KeyCase& c : KEY_CASES) {
        EXPECT_EQ(HandsetKeyForKeyboard(c.sym, c.mod), c.expected) << c.name;
    }
}

// Characters carry no modifier, so '*' maps directly. Space gives 0 here although the space key
// gives VK_RETURN, and U+0660, an Arabic-Indic zero, shows that only ASCII digits count.
TEST(SdlKeyMap, TypedSymbolsNameTheirKeyOthersNothing) {
    const struct {
        char32_t ch;
        UINT expected;
    } cases[] = {{U'0', '0'}, {U'7', '7'}, {U'*', VK_F8}, {U'#', VK_F9}, {U'a', 0}, {U'+', 0}, {U' ', 0}, {0x0660, 0}};
    for (const auto& c : cases) {
        // The cast prints the code point as a number when a row fails.
        EXPECT_EQ(HandsetKeyForCharacter(c.ch), c.expected) << static_cast<uint32_t>(c.ch);
    }
}

// SDL_CONTROLLER_BUTTON_INVALID is -1, so the lookup must cope with a negative value as well as
// with unmapped buttons.
TEST(SdlKeyMap, GamepadButtons) {
    const struct {
        SDL_GameControllerButton button;
        UINT expected;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
        {SDL_CONTROLLER_BUTTON_A, VK_RETURN},
        {SDL_CONTROLLER_BUTTON_B, VK_ESCAPE},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, VK_F1},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VK_F2},
        {SDL_CONTROLLER_BUTTON_X, VK_F9},
        {SDL_CONTROLLER_BUTTON_Y, VK_F8},
        {SDL_CONTROLLER_BUTTON_START, 0},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},
        {SDL_CONTROLLER_BUTTON_INVALID, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HandsetKeyForButton(c.button), c.expected) << c.button;
    }
}

// The four-byte row is U+1F600: less 0x10000 it leaves 0xF600, whose upper ten bits 0x3D give
// 0xD83D and lower ten 0x200 give 0xDE00.
TEST(SdlKeyMap, TypedTextBecomesUtf16CodeUnits) {
    const struct {
        const char* utf8;
        std::u16string expected;
    } cases[] = {
        {"a", u"a"},
        {"Zo\xC3\xA9", u"Zo\u00E9"},                           // two-byte letter
        {"\xE2\x82\xAC", u"\u20AC"},                           // euro sign, three bytes
        {"\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}},  // outside the first plane: a pair
        {"", u""},
    };
    for (const auto& c : cases) {
        // Starting with text already present proves that the call appends: the empty row must
        // leave just "x".
        std::u16string out = u"x";
        AppendUtf8AsUtf16(c.utf8, out);
        EXPECT_EQ(out, u"x" + c.expected) << c.utf8;
    }
}

}  // namespace
