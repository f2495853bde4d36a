// The stored game over arbitrary values and types: every value the saved game reads ("Level", "LS",
// the ten rows, "Crazy Level", "Score", "Credit") is written with a value made from the input, then
// the readers of the board parts and the game's resume are run on them, and a few moves are played
// on whatever came back. What a reader accepts must be a state the rules can play (level 0-3, code
// pegs of the level's colours, at most nine rows, counts that fit the cells, nothing negative); what
// it refuses must leave the game as it was; and a game started fresh here must stay resumable
// exactly until it finishes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_home.h"
#include "game/code_row.h"
#include "game/colour_set.h"
#include "game/feedback_board.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/level_pips.h"
#include "game/palette.h"
#include "game/peg_type.h"
#include "game/score_board.h"
#include "game/slot_cursor.h"
#include "gfx/surface.h"
#include "menu/list_cursor.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/window.h"

namespace {

// The largest credit a level starts a game with: the credits a stored game normally holds.
constexpr int32_t MAX_CREDIT = 4000;
constexpr int MOST_MOVES = 48;

const char16_t* const VALUE_NAMES[] = {u"Level", u"LS", u"L0", u"L1", u"L2",          u"L3",    u"L4",    u"L5",
                                       u"L6",    u"L7", u"L8", u"L9", u"Crazy Level", u"Score", u"Credit"};

void Fail(const char* what) {
    std::fprintf(stderr, "stored game: %s\n", what);
    std::abort();
}

LRESULT QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Bench {
    Bench() {
        fuzzHome::SharedPlatform();
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = QuietProc;
        windowClass.lpszClassName = u"Fuzz.GameWindow";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, u"Fuzz.GameWindow", u"Colvanta", 0, 0, 0, 176, 220, nullptr, nullptr,
                                 Platform::ProgramInstance(), nullptr);
        surface.AllocateBuffer();
        colourSet.Load(Platform::ProgramInstance(), surface);
        game.Setup(window, Platform::ProgramInstance(), surface, &colourSet);
        if (game.registryKey == nullptr || colourSet.colourCount != MAX_COLOURS) {
            Fail("the game could not be set up");
        }
    }
    HWND window = nullptr;
    Surface surface;
    ColourSet colourSet;
    Game game;
};

Bench& TheBench() {
    static Bench* bench = new Bench();
    return *bench;
}

void SetValue(HKEY key, const char16_t* name, DWORD type, const std::string& bytes) {
    RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

std::string Word(uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

std::string Letters(const std::vector<int>& indexes) {
    std::u16string text;
    for (int index : indexes) {
        text += static_cast<char16_t>(u'A' + index);
    }
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// One stored value made from the input. The store cannot forget a value, so a value that does not
// read stands for a missing one: every reader sees both alike (a failed query), here through data
// longer than any reader's buffer.
void StoreValue(HKEY key, int which, fuzzHome::Reader& input) {
    const char16_t* name = VALUE_NAMES[which];
    const bool number = which == 0 || which >= 12;
    const uint8_t form = input.Byte() % 8;
    switch (form) {
        case 0:
            SetValue(key, name, REG_BINARY, std::string(16, '\x7f'));
            break;
        case 1:
            SetValue(key, name, REG_DWORD, Word(input.Word()));
            break;
        case 2: {
            std::vector<int> letters(input.Byte() % 7);
            for (int& letter : letters) {
                letter = input.Byte() % 12 - 1;  // '@' to 'K': beyond both ends of A-H
            }
            SetValue(key, name, REG_SZ, Letters(letters));
            break;
        }
        case 3: {
            const DWORD type = input.Byte();
            SetValue(key, name, type, input.Bytes(14));
            break;
        }
        default: {
            // What the game itself writes: most inputs should reach a game that resumes.
            const uint8_t pick = input.Byte();
            if (which == 0) {
                SetValue(key, name, REG_DWORD, Word(pick % 5 == 4 ? LEVEL_NONE : pick % 4));
            } else if (which == 12) {
                SetValue(key, name, REG_DWORD, Word(pick % 2));
            } else if (number) {
                SetValue(key, name, REG_DWORD, Word(which == 14 ? (pick * 37u) % (MAX_CREDIT + 1) : 0));
            } else if (which >= 2 && pick % 3 == 0) {
                SetValue(key, name, REG_SZ, std::string());
            } else {
                SetValue(key, name, REG_SZ, Letters({pick % 6, (pick / 6) % 6, input.Byte() % 8, input.Byte() % 8}));
            }
            break;
        }
    }
}

bool CodePegOfLevel(const Game& game, const PegType* peg) {
    if (peg == nullptr) {
        return false;
    }
    for (int32_t c = 0; c < MAX_COLOURS; ++c) {
        if (game.colourSet->codePegs[c] == peg) {
            return c == peg->colourIndex;
        }
    }
    return false;
}

bool RowFull(const Game& game, const CodeRow& row) {
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        if (!CodePegOfLevel(game, row.GetSlot(slot))) {
            return false;
        }
    }
    return true;
}

bool RowEmpty(const CodeRow& row) {
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        if (row.GetSlot(slot) != nullptr) {
            return false;
        }
    }
    return true;
}

// The rules' own limits, in play or finished.
void CheckPlayable(Game& game, const char* when) {
    const int32_t level = game.levelPips->value;
    const int32_t colours[] = {6, 7, 8, 6};
    if (level < 0 || level > MAX_LEVEL || game.colourCount != colours[level] || game.doubles != (level == 3 ? 1 : 0)) {
        std::fprintf(stderr, "%s: ", when);
        Fail("the rules are not those of a level 0-3");
    }
    const int32_t row = game.guessBoard->currentRow;
    if (row < 0 || row >= GUESS_ROWS || game.feedbackBoard->currentCell != row) {
        std::fprintf(stderr, "%s: ", when);
        Fail("the current row is off the board or its cell elsewhere");
    }
    for (int32_t r = 0; r < row; ++r) {
        const FeedbackCell& cell = game.feedbackBoard->cells[r];
        if (!RowFull(game, game.guessBoard->rows[r]) || cell.blacks < 0 || cell.whites < 0 ||
            cell.blacks + cell.whites > CODE_SLOTS) {
            std::fprintf(stderr, "%s: ", when);
            Fail("a played row is not whole or its key pegs do not fit");
        }
    }
    for (int32_t r = row + 1; r < GUESS_ROWS; ++r) {
        if (!RowEmpty(game.guessBoard->rows[r])) {
            std::fprintf(stderr, "%s: ", when);
            Fail("a row above the current one holds pegs");
        }
    }
    if (!RowFull(game, *game.hiddenCode)) {
        std::fprintf(stderr, "%s: ", when);
        Fail("the hidden code is not four code pegs");
    }
    for (int32_t c = 0; c < game.palette->colourCount; ++c) {
        if (game.palette->uses[c] < 0 || game.palette->uses[c] > game.palette->maxUses) {
            std::fprintf(stderr, "%s: ", when);
            Fail("a colour is used more often than the level allows");
        }
    }
    const ScoreBoard& score = *game.scoreBoard;
    if (score.score < 0 || score.credit < 0 || score.bonus < 0) {
        std::fprintf(stderr, "%s: ", when);
        Fail("score, credit or bonus is out of range");
    }
    if (game.timedMode != 0 && game.timedMode != 1) {
        std::fprintf(stderr, "%s: ", when);
        Fail("the timed mode is neither on nor off");
    }
    if (game.slotCursor->index < 0 || game.slotCursor->index >= CODE_SLOTS || game.paletteCursor->index < 0 ||
        game.paletteCursor->index >= game.colourCount) {
        std::fprintf(stderr, "%s: ", when);
        Fail("a cursor is off its column");
    }
}

// What the player sees of the game, to show that a refused reload changed nothing.
std::vector<intptr_t> Snapshot(const Game& game) {
    std::vector<intptr_t> state = {game.levelPips->value,  game.guessBoard->currentRow,
                                   game.scoreBoard->score, game.scoreBoard->credit,
                                   game.scoreBoard->bonus, game.timedMode,
                                   game.finished,          game.colourCount};
    for (const CodeRow& row : game.guessBoard->rows) {
        for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
            state.push_back(reinterpret_cast<intptr_t>(row.GetSlot(slot)));
        }
    }
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        state.push_back(reinterpret_cast<intptr_t>(game.hiddenCode->GetSlot(slot)));
    }
    return state;
}

// The readers one by one on the stored values.
void CheckReaders(Game& game) {
    const HKEY key = game.registryKey;
    const ColourSet& colours = *game.colourSet;

    CodeRow row;
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        row.SetSlot(slot, colours.codePegs[7 - slot]);
    }
    const CodeRow before = row;
    if (row.ReadLetters(key, u"LS", colours) == 1) {
        for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
            if (!CodePegOfLevel(game, row.GetSlot(slot))) {
                Fail("a code read holds something that is not a code peg");
            }
        }
    } else {
        for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
            if (row.GetSlot(slot) != before.GetSlot(slot)) {
                Fail("a refused code changed the row");
            }
        }
    }

    LevelPips pips(0, 0, 0, 1);
    pips.SetValue(-7);
    const int hasLevel = pips.LoadLevel(key, true);
    if (hasLevel == 1 ? (pips.value < 0 || pips.value > MAX_LEVEL) : pips.value != -7) {
        Fail("a level read is outside 0-3, or a refused one was applied");
    }

    GuessBoard board(31, 20);
    const int32_t last = board.LoadRows(key, colours);
    if (last < -1 || last > GUESS_ROWS - 2) {
        Fail("the rows read leave no row to play in");
    }
    for (int32_t r = 0; r < GUESS_ROWS; ++r) {
        if (r <= last ? !RowFull(game, board.rows[r]) : !RowEmpty(board.rows[r])) {
            Fail("the rows read are not whole rows from the bottom up");
        }
    }
}

void PlayMoves(Game& game, fuzzHome::Reader& input, bool fresh) {
    for (int move = 0; move < MOST_MOVES && !input.Empty(); ++move) {
        const uint8_t byte = input.Byte();
        switch (byte % 16) {
            case 0:
                game.MoveSlotLeft();
                break;
            case 1:
                game.MoveSlotRight();
                break;
            case 2:
                game.MovePaletteUp();
                break;
            case 3:
                game.MovePaletteDown();
                break;
            case 4:
            case 5:
            case 6:
                game.PlaceSelectedColour();
                break;
            case 7:
            case 8:
                game.SubmitRow();
                break;
            case 9:
                game.MarkSelectedColour((byte >> 4) % 2 == 0 ? -1 : 2 << ((byte >> 5) % 3));
                break;
            case 10:
                game.OnBonusTick();
                break;
            case 11:
                // Straight to the end of the cycle now and then, as a long wait would.
                if ((byte & 0x80) != 0) {
                    game.crazyTicks = CRAZY_CYCLE_TICKS - 1;
                }
                game.OnCrazyTick();
                if (game.timedMode != 0 && game.hiddenCode->revealed != 0 && game.finished == 0) {
                    game.NewCycle();
                }
                break;
            case 12:
                game.GiveUp(1);
                break;
            case 13:
            case 14:
                // The next game is a fresh one, saved from its start whatever came before.
                game.NextGame(byte % 16 == 14 ? 1 : 0);
                fresh = true;
                break;
            default:
                game.StartTimers(byte & 1);
                break;
        }
        // Commands the moves posted (a new high score) are not for this bench.
        MSG message = {};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        CheckPlayable(game, "after a move");
        if (fresh && game.challenge == 0 && game.HasSavedGame() != (game.finished == 0 ? 1 : 0)) {
            Fail(game.finished == 0 ? "a game in play is not resumable" : "a finished game is still resumable");
        }
    }
    // The frame of where the moves left the game: every part draws inside the screen.
    game.Draw(TheBench().surface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = TheBench().game;
    fuzzHome::Reader input(data, size);
    const uint8_t mode = input.Byte();

    if ((mode & 1) != 0) {
        // A game started here, at a level and in the mode the input picks, then played.
        game.timedMode = (mode >> 1) & 1;
        game.NewGameAtLevel((mode >> 2) % 4, 0, 0);
        game.StartTimers(1);
        CheckPlayable(game, "after a new game");
        if (game.HasSavedGame() != 1) {
            Fail("a new game is not resumable");
        }
        PlayMoves(game, input, true);
    } else {
        for (int which = 0; which < static_cast<int>(sizeof VALUE_NAMES / sizeof VALUE_NAMES[0]); ++which) {
            StoreValue(game.registryKey, which, input);
        }
        CheckReaders(game);
        const int32_t offered = game.HasSavedGame();
        const std::vector<intptr_t> before = Snapshot(game);
        const int32_t reloaded = game.Reload();
        if (reloaded == 1) {
            if (offered != 1) {
                Fail("a game the menu would not offer was resumed");
            }
            if (game.finished != 0 || game.challenge != 0 || game.scoreBoard->bonus != 0) {
                Fail("a resumed game is finished, a challenge, or has a time bonus");
            }
            CheckPlayable(game, "after a reload");
            game.StartTimers(1);
            PlayMoves(game, input, false);
        } else if (Snapshot(game) != before) {
            Fail("a refused reload changed the game");
        }
    }
    game.StopTimers();
    return 0;
}
