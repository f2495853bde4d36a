// Where the five menus sit on the screen: picture, picture position and size, the cursor over
// line 0, and the number of lines. Every menu cursor uses the same ball sprite and cell, its lines
// 20 pixels apart, growing downward.
#pragma once

#include <cstdint>

struct MenuLayout {
    uint32_t pictureId;
    int32_t pictureX;
    int32_t pictureY;
    int32_t pictureWidth;
    int32_t pictureHeight;
    int32_t cursorX;
    int32_t cursorY;
    int32_t lines;
};

constexpr uint32_t MENU_CURSOR_BITMAP = 124;
constexpr int32_t MENU_CURSOR_WIDTH = 96;
constexpr int32_t MENU_CURSOR_HEIGHT = 15;
constexpr int32_t MENU_LINE_STEP = 20;

constexpr MenuLayout MAIN_MENU_LAYOUT = {127, 35, 77, 100, 121, 40, 80, 6};
constexpr MenuLayout NEW_GAME_MENU_LAYOUT = {128, 40, 69, 107, 140, 45, 72, 7};
constexpr MenuLayout TIMED_MENU_LAYOUT = {147, 40, 69, 107, 120, 45, 72, 6};
constexpr MenuLayout GAME_MENU_LAYOUT = {129, 44, 78, 91, 120, 47, 81, 6};
constexpr MenuLayout OPTIONS_MENU_LAYOUT = {148, 35, 77, 92, 40, 40, 80, 2};
