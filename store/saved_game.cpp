// The saved game's registry operations of the board parts: the level column, the guess rows and the
// scoreboard. Each works on the game's one open key; the values are written move by move.
#include <cstdint>

#include "game/colour_set.h"
#include "game/guess_board.h"
#include "game/level_pips.h"
#include "game/score_board.h"
#include "platform/crt.h"
#include "platform/registry.h"

namespace {

// Room for "L" and a row number with its terminator.
constexpr size_t ROW_NAME_CHARS = 8;

// The largest credit any level starts a game with; the credit only falls from there.

void RowValueName(WCHAR (&name)[ROW_NAME_CHARS], int32_t row) {
    swprintf(name, ROW_NAME_CHARS, u"L%u", static_cast<unsigned>(row));
}

LONG WriteNumber(HKEY key, LPCWSTR name, DWORD number) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
}

// Reads a value into 4 bytes whatever its type; false when it does not read.
bool ReadNumber(HKEY key, LPCWSTR name, DWORD& number) {
    number = 0;
    DWORD size = sizeof(number);
    return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size) == ERROR_SUCCESS;
}

}  // namespace

int LevelPips::SaveLevel(HKEY key, bool none) const {
    const DWORD level = none ? static_cast<DWORD>(LEVEL_NONE) : static_cast<DWORD>(value);
    return WriteNumber(key, u"Level", level) == ERROR_SUCCESS ? 1 : 0;
}

int LevelPips::LoadLevel(HKEY key, bool apply) {
    DWORD level = 0;
    if (!ReadNumber(key, u"Level", level)) {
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
        RowValueName(name, row);
        const WCHAR empty[1] = {0};
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(empty), 0);
    }
    return 1;
}

int GuessBoard::SaveCurrentRow(HKEY key) const {
    WCHAR name[ROW_NAME_CHARS];
    RowValueName(name, currentRow);
    return CurrentRow().WriteLetters(key, name);
}

int32_t GuessBoard::LoadRows(HKEY key, const ColourSet& colourSet) {
    // The game never leaves all ten rows stored (a wrong tenth row ends it), so a store that has
    // them is damaged; taking at most nine keeps a row free to play in after the last one read.
    int32_t last = -1;
    for (int32_t row = 0; row < rowCount - 1; ++row) {
        WCHAR name[ROW_NAME_CHARS];
        RowValueName(name, row);
        if (rows[row].ReadLetters(key, name, colourSet) == 0) {
            break;
        }
        last = row;
    }
    return last;
}

int ScoreBoard::SaveScore(HKEY key) const {
    if (WriteNumber(key, u"Score", static_cast<DWORD>(score)) != ERROR_SUCCESS) {
        return 0;
    }
    return WriteNumber(key, u"Credit", static_cast<DWORD>(credit)) == ERROR_SUCCESS ? 1 : 0;
}

int ScoreBoard::LoadScore(HKEY key) {
    score = 0;
    credit = 0;
    bonus = 0;
    // Score and credit are never negative. A stored number that would be (a damaged store) is not
    // trusted and reads as 0, the value these fields take when nothing can be read. Large values
    // are kept: the win arithmetic saturates instead of overflowing.
    DWORD number = 0;
    if (!ReadNumber(key, u"Score", number)) {
        return 0;
    }
    score = number <= static_cast<DWORD>(INT32_MAX) ? static_cast<int32_t>(number) : 0;
    if (!ReadNumber(key, u"Credit", number)) {
        return 0;
    }
    credit = number <= static_cast<DWORD>(INT32_MAX) ? static_cast<int32_t>(number) : 0;
    return 1;
}
