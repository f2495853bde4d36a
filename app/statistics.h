// Games by mode and level, kept across runs in a file of their own in the home folder: how many
// were played and won, the current and best run of wins, and how many rows each win took. A game
// counts once, when it ends (GameEndWatch tells when).
#pragma once

#include <cstdint>
#include <string>

#include "app/game_end_watch.h"
#include "game/guess_board.h"
#include "game/level_pips.h"

constexpr int32_t GAME_MODES = 3;
constexpr int32_t GAME_LEVELS = MAX_LEVEL + 1;

struct ModeLevelRecord {
    int32_t played = 0;
    int32_t won = 0;
    int32_t streak = 0;             // wins since the last loss or give-up
    int32_t best = 0;               // the longest streak
    int32_t rows[GUESS_ROWS] = {};  // wins in 1, 2, ... 10 rows
};

class Statistics {
public:
    static constexpr const char* FILE_NAME = "statistics.txt";
    // Far beyond anything written here: a larger file is damage.
    static constexpr size_t MAX_FILE = 4096;
    // A count stops here, so what is written always reads back.
    static constexpr int32_t MAX_COUNT = 999999999;

    // Reads the file. Missing: nothing counted yet. Damaged (anything this class never writes):
    // what could be read is kept, the file is set aside and written again clean.
    void Load();
    // Counts an ended game (a game not to be counted again changes nothing but the saved-game
    // mark) and writes the file.
    void Record(const GameEnd& end);
    // Whether the saved game named `board` is the one left with End Game and counted then.
    bool CountedAlready(uint64_t board) const { return hasLeft && leftBoard == board; }
    // The game counted when it was left stands saved as `board` now (moves made since it was
    // resumed): the mark follows it, so that its end is not counted again after another resume.
    void FollowLeftGame(uint64_t board);

    const ModeLevelRecord& Of(GameMode mode, int32_t level) const;
    // A record as the file and the trace write it: MODE LEVEL PLAYED WON STREAK BEST ROWS, ROWS
    // the wins in 1 to 10 rows, comma-separated.
    std::string RecordLine(GameMode mode, int32_t level) const;

    // The file's text, and reading it back: false when the text is damaged, with what could be
    // read taken all the same.
    std::string Format() const;
    bool Parse(const std::string& text);

    static const char* ModeName(GameMode mode);

private:
    bool Save();
    ModeLevelRecord& At(GameMode mode, int32_t level);

    ModeLevelRecord records[GAME_MODES][GAME_LEVELS];
    bool hasLeft = false;
    uint64_t leftBoard = 0;
    bool asidePending = false;  // the damaged file is still at the name
    bool leftAlone = false;     // the file could not be read: nothing is written over it this run
};
