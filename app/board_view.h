// What a player can perceive of the program at one moment, copied out of the game, the menus and
// the open dialog, so that the narrator can compare one moment with the next. Reading it changes
// nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_end_watch.h"
#include "game/code_row.h"
#include "game/colour_set.h"
#include "game/guess_board.h"
#include "platform/types.h"

class MenuScreen;

enum class ShownScreen { None, Menu, Game, Dialog };

struct GameView {
    int32_t level = 0;
    int32_t earnedLevel = 0;  // the level the score has earned in a challenge
    int32_t challenge = 0;
    int32_t timed = 0;
    int32_t colours = 0;
    int32_t pegs = CODE_SLOTS;
    int32_t finished = 0;
    int32_t currentRow = 0;
    int32_t rows[GUESS_ROWS][CODE_SLOTS] = {};  // colour indexes, -1 for an empty hole
    int32_t blacks[GUESS_ROWS] = {};
    int32_t whites[GUESS_ROWS] = {};
    int32_t code[CODE_SLOTS] = {};  // the hidden code, known to the narrator, said only once shown
    int32_t revealed = 0;
    int32_t colour = 0;                   // the palette's chosen colour
    int32_t marks[MAX_COLOURS] = {};      // memo marks
    int32_t available[MAX_COLOURS] = {};  // 1 while the colour has a use left in this row
    int32_t hole = 0;                     // the slot cursor's hole in the current row
    int32_t score = 0;
    int32_t credit = 0;
    int32_t bonus = 0;
    int32_t ticks = 0;  // the timed cycle's ticks
    int32_t soundOn = 1;
    // Game ends reported so far, and how the last one ended.
    uint32_t endsTold = 0;
    GameResult lastEnd = GameResult::GaveUp;

    bool SameCode(const GameView& other) const;
};

struct MenuView {
    const MenuScreen* menu = nullptr;
    int32_t line = 0;
    int32_t lines = 0;
    std::vector<int32_t> commands;  // 0 for an inert line
};

struct DialogView {
    HWND dialog = nullptr;
    std::u16string title;
    // The dialog's texts that show on the screen now, top to bottom.
    std::vector<std::u16string> texts;
    // Every text of the page, scrolled into view or not.
    std::vector<std::u16string> allTexts;
    HWND field = nullptr;  // the name field, when one is asked for
    std::u16string typed;
};

struct BoardView {
    ShownScreen screen = ShownScreen::None;
    GameView game;
    MenuView menu;
    DialogView dialog;

    // The moment as it is now.
    static BoardView Capture();
};
