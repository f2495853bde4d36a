// How a game is kept: the values of the saved game under the game's registry key, the one table of
// their names and types. Each part reads and writes its own values beside its other operations:
// LevelPips (Level), CodeRow for the hidden code and the rows (LS, L0..L9, the rows through
// GuessBoard), ScoreBoard (Score, Credit), and Game (Crazy Level); game_resume.cpp holds the
// game's own part, with when the game as a whole is read back (HasSavedGame, Reload). Tests and
// the fuzzer spell the names out themselves, as a check of the format from outside.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/registry.h"
#include "platform/types.h"

struct StoredValue {
    LPCWSTR name;
    DWORD type;
};

namespace storedValues {

// Level of the saved game, 0 to 3; LEVEL_NONE (100) when there is none to resume.
constexpr StoredValue LEVEL{u"Level", REG_DWORD};
// The hidden code as letters, one a peg.
constexpr StoredValue CODE{u"LS", REG_SZ};
// 1 when the saved game is played in timed mode, else 0.
constexpr StoredValue TIMED_MODE{u"Crazy Level", REG_DWORD};
constexpr StoredValue SCORE{u"Score", REG_DWORD};
constexpr StoredValue CREDIT{u"Credit", REG_DWORD};
// One REG_SZ of letters per submitted guess row, named by RowName; empty for a row not played.
constexpr DWORD ROW_TYPE = REG_SZ;

// Room for "L", a row number and the terminator.
constexpr size_t ROW_NAME_CHARS = 8;
// The name of row value `row` (0 the bottom row, the first try), formatted with "L%u".
void RowName(WCHAR (&name)[ROW_NAME_CHARS], int32_t row);

// Writes a REG_DWORD; 1 when the registry took it, else 0.
int WriteNumber(HKEY key, const StoredValue& value, DWORD number);
// Reads a value into 4 bytes whatever its stored type; false when it does not read (`number`
// is then 0).
bool ReadNumber(HKEY key, const StoredValue& value, DWORD& number);

}  // namespace storedValues
