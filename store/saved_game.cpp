// The saved game's registry operations of the board parts: the level column, the guess rows and the
// scoreboard. Each works on the game's one open key; the values are written move by move.
#include <cstdint>

#include "game/colour_set.h"
#include "game/guess_board.h"
#include "game/level_pips.h"
#include "game/score_board.h"
#include "platform/registry.h"
#include "store/stored_values.h"

using storedValues::ReadNumber;
using storedValues::ROW_NAME_CHARS;
using storedValues::RowName;
using storedValues::WriteNumber;

int LevelPips::SaveLevel(HKEY key, bool none) const {
    const DWORD level = none ? static_cast<DWORD>(LEVEL_NONE) : static_cast<DWORD>(value);
    return WriteNumber(key, storedValues::LEVEL, level);
}

int LevelPips::LoadLevel(HKEY key, bool apply) {
    DWORD level = 0;
    if (!ReadNumber(key, storedValues::LEVEL, level)) {
        return 0;
    }
    if (level == static_cast<DWORD>(LEVEL_NONE)) {
        return 0;
    }
    // Only 0-3 are ever stored for a game to resume; any other number comes from a damaged store.
    // Such a game still resumes, played as level 0 as the game plays any level it does not have,
    // so no level outside the column's four pips reaches the board.
    if (apply) {
        value = level <= static_cast<DWORD>(MAX_LEVEL) ? static_cast<int32_t>(level) : 0;
    }
    return 1;
}

int GuessBoard::SaveEmptyRows(HKEY key) const {
    for (int32_t row = 0; row < rowCount; ++row) {
        WCHAR name[ROW_NAME_CHARS];
        RowName(name, row);
        const WCHAR empty[1] = {0};
        RegSetValueExW(key, name, 0, storedValues::ROW_TYPE, reinterpret_cast<const BYTE*>(empty), 0);
    }
    return 1;
}

int GuessBoard::SaveCurrentRow(HKEY key) const {
    WCHAR name[ROW_NAME_CHARS];
    RowName(name, currentRow);
    return CurrentRow().WriteLetters(key, name);
}

int32_t GuessBoard::LoadRows(HKEY key, const ColourSet& colourSet) {
    // The game never leaves all ten rows stored (a wrong tenth row ends it), so a store that has
    // them is damaged; taking at most nine keeps a row free to play in after the last one read.
    int32_t last = -1;
    for (int32_t row = 0; row < rowCount - 1; ++row) {
        WCHAR name[ROW_NAME_CHARS];
        RowName(name, row);
        if (rows[row].ReadLetters(key, name, colourSet) == 0) {
            break;
        }
        last = row;
    }
    return last;
}

int ScoreBoard::SaveScore(HKEY key) const {
    if (WriteNumber(key, storedValues::SCORE, static_cast<DWORD>(score)) == 0) {
        return 0;
    }
    return WriteNumber(key, storedValues::CREDIT, static_cast<DWORD>(credit));
}

int ScoreBoard::LoadScore(HKEY key) {
    score = 0;
    credit = 0;
    bonus = 0;
    // Score and credit are never negative. A stored number that would be (a damaged store) is not
    // trusted and reads as 0, the value these fields take when nothing can be read. Large values
    // are kept: the win arithmetic saturates instead of overflowing.
    DWORD number = 0;
    if (!ReadNumber(key, storedValues::SCORE, number)) {
        return 0;
    }
    score = number <= static_cast<DWORD>(INT32_MAX) ? static_cast<int32_t>(number) : 0;
    if (!ReadNumber(key, storedValues::CREDIT, number)) {
        return 0;
    }
    credit = number <= static_cast<DWORD>(INT32_MAX) ? static_cast<int32_t>(number) : 0;
    return 1;
}
