// The game controller's life, its games and its moves. The timers and the timed mode live in
// game_timers.cpp, resuming and the high-score hooks in game_resume.cpp.
#include "game/game.h"

#include <utility>

#include "game/colour_set.h"
#include "game/feedback_board.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/identifiers.h"
#include "game/level_pips.h"
#include "game/palette.h"
#include "game/peg_type.h"
#include "game/score_board.h"
#include "game/slot_cursor.h"
#include "game/stored_values.h"
#include "gfx/colour.h"
#include "gfx/sprite.h"
#include "menu/list_cursor.h"
#include "platform/registry.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "store/high_score_table.h"

namespace {

constexpr uintptr_t BITMAP_CURSOR = 111;
constexpr uintptr_t BITMAP_FEEDBACK = 121;
constexpr uintptr_t BITMAP_COVER = 122;
constexpr uintptr_t BITMAP_SLOT_CURSOR = 149;

// Board geometry, in screen pixels.
constexpr int32_t ROW_X = 31;
constexpr int32_t ROW_STEP = 20;
constexpr int32_t PALETTE_X = 144;
constexpr int32_t PALETTE_Y = 166;
constexpr int32_t PALETTE_STEP = 17;
constexpr int32_t PALETTE_CURSOR_X = 159;
constexpr int32_t PALETTE_CURSOR_Y = 168;
constexpr int32_t PALETTE_CURSOR_SIZE = 8;
constexpr int32_t SLOT_CURSOR_X = 30;
constexpr int32_t SLOT_CURSOR_WIDTH = 15;
constexpr int32_t SLOT_CURSOR_HEIGHT = 14;
constexpr int32_t CODE_X = 31;
constexpr int32_t CODE_Y = 15;
constexpr int32_t COVER_WIDTH = 75;
constexpr int32_t COVER_HEIGHT = 13;
constexpr int32_t FEEDBACK_WIDTH = 14;
constexpr int32_t FEEDBACK_HEIGHT = 11;
constexpr int32_t PIP_SIZE = 8;

// The red of the timed-mode bar (red 255, green 64, blue 64).
constexpr COLORREF TIMER_BAR_COLOUR = 0x004040FF;

// Every sound plays from the program's resources, in the background, and is simply skipped when
// it cannot start.
constexpr DWORD SOUND_FLAGS = SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;

// The y at which the slot cursor frames a guess row.
int32_t SlotCursorY(int32_t row) {
    return GUESS_ROW_Y[row] - 1;
}

}  // namespace

Game::Game()
    : guessBoard(new GuessBoard(ROW_X, ROW_STEP)),
      feedbackBoard(new FeedbackBoard()),
      hiddenCode(new HiddenCode(COVER_WIDTH, COVER_HEIGHT)),
      levelPips(new LevelPips(11, 31, -8, 1)),
      crazyLamp(new LevelPips(148, 7, 8, 1)) {}

Game::~Game() {
    delete paletteCursor;
    delete slotCursor;
    delete palette;
    FreeSprite(cursorSprite);
    FreeSprite(feedbackSprite);
    FreeSprite(coverSprite);
    FreeSprite(slotCursorSprite);
    delete guessBoard;
    delete feedbackBoard;
    delete hiddenCode;
    delete levelPips;
    delete crazyLamp;
    delete scoreBoard;
    delete highScores;
}

Game& Game::operator=(Game&& other) noexcept {
    std::swap(scoreBoard, other.scoreBoard);
    std::swap(highScores, other.highScores);
    std::swap(paletteCursor, other.paletteCursor);
    std::swap(slotCursor, other.slotCursor);
    std::swap(palette, other.palette);
    std::swap(guessBoard, other.guessBoard);
    std::swap(feedbackBoard, other.feedbackBoard);
    std::swap(hiddenCode, other.hiddenCode);
    std::swap(timerBarColour, other.timerBarColour);
    std::swap(cursorSprite, other.cursorSprite);
    std::swap(slotCursorSprite, other.slotCursorSprite);
    std::swap(feedbackSprite, other.feedbackSprite);
    std::swap(coverSprite, other.coverSprite);
    std::swap(colourSet, other.colourSet);
    std::swap(levelPips, other.levelPips);
    std::swap(crazyLamp, other.crazyLamp);
    std::swap(pegCount, other.pegCount);
    std::swap(colourCount, other.colourCount);
    std::swap(doubles, other.doubles);
    std::swap(finished, other.finished);
    std::swap(registryKey, other.registryKey);
    std::swap(timedMode, other.timedMode);
    std::swap(crazyTimer, other.crazyTimer);
    std::swap(crazyTicks, other.crazyTicks);
    std::swap(window, other.window);
    std::swap(soundOn, other.soundOn);
    std::swap(challenge, other.challenge);
    std::swap(instance, other.instance);
    return *this;
}

void Game::Setup(HWND mainWindow, HINSTANCE moduleInstance, const Surface& surface, ColourSet* colours) {
    instance = moduleInstance;
    colourSet = colours;
    scoreBoard = new ScoreBoard(moduleInstance, surface);

    cursorSprite = LoadSpriteResource(moduleInstance, surface, BITMAP_CURSOR);
    paletteCursor = new ListCursor(cursorSprite, PALETTE_CURSOR_SIZE, PALETTE_CURSOR_SIZE);
    paletteCursor->Place(PALETTE_CURSOR_X, PALETTE_CURSOR_Y, PALETTE_STEP, 6, 1);

    slotCursorSprite = LoadSpriteResource(moduleInstance, surface, BITMAP_SLOT_CURSOR);
    slotCursor = new SlotCursor(slotCursorSprite, SLOT_CURSOR_WIDTH, SLOT_CURSOR_HEIGHT);
    slotCursor->Place(SLOT_CURSOR_X, SlotCursorY(0), ROW_STEP, CODE_SLOTS);

    feedbackSprite = LoadSpriteResource(moduleInstance, surface, BITMAP_FEEDBACK);
    coverSprite = LoadSpriteResource(moduleInstance, surface, BITMAP_COVER);
    hiddenCode->SetUp(coverSprite, CODE_X, CODE_Y, ROW_STEP);
    feedbackBoard->SetUp(FEEDBACK_WIDTH, FEEDBACK_HEIGHT, colours->blackKeyPeg, colours->whiteKeyPeg, feedbackSprite);

    palette = new Palette(PALETTE_X, PALETTE_Y, PALETTE_STEP);
    levelPips->SetSprite(PIP_SIZE, PIP_SIZE, cursorSprite);
    crazyLamp->SetSprite(PIP_SIZE, PIP_SIZE, cursorSprite);
    crazyLamp->SetValue(0);

    // A key that cannot be opened stays null: every later read and write then fails and the game
    // is simply played without being saved.
    WCHAR noClass[1] = {0};
    registryKey = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, GAME_REGISTRY_PATH, 0, noClass, REG_OPTION_NON_VOLATILE, 0, nullptr,
                    &registryKey, nullptr);

    highScores = new HighScoreTable();

    window = mainWindow;
    crazyTimer = 0;
    crazyTicks = 0;
    timedMode = 0;
    soundOn = 1;
    timerBarColour = ToNativeColour(surface, TIMER_BAR_COLOUR);
}

void Game::Shutdown() {
    StopTimers();
    if (registryKey != nullptr) {
        RegCloseKey(registryKey);
        registryKey = nullptr;
    }
}

void Game::NewGame(int32_t colours, int32_t pegs, int32_t allowDoubles, int32_t level, int32_t resume,
                   int32_t challengeMode) {
    // Callers stop the timers before a new game; stopping here as well makes sure no timer of the
    // old game outlives the handle that SetLevel drops below.
    StopTimers();
    challenge = challengeMode;
    colourCount = colours;
    pegCount = pegs;
    doubles = allowDoubles;
    finished = 0;
    crazyTicks = 0;
    levelPips->SetValue(level);

    const bool fresh = resume == 0 && challenge == 0;
    if (fresh) {
        guessBoard->SaveEmptyRows(registryKey);
        SaveTimedMode(registryKey);
    }

    palette->SetUp(*colourSet, colours, doubles != 0 ? 2 : 1);
    palette->ResetUses();
    paletteCursor->Reset(colours);

    if (resume == 0) {
        hiddenCode->GenerateCode(*colourSet, pegs, colours, doubles != 0);
        // "Level" makes the stored game resumable, so it is written only once its code is there.
        if (challenge == 0 && hiddenCode->WriteLetters(registryKey, storedValues::CODE.name) != 0) {
            levelPips->SaveLevel(registryKey, false);
        }
    }

    guessBoard->Clear();
    slotCursor->ResetToRow(SlotCursorY(0));
    feedbackBoard->Clear();
    hiddenCode->SetRevealed(0);

    scoreBoard->SetLevel(window, level);
    if (challenge == 0) {
        scoreBoard->ResetScore();
    }
    if (fresh) {
        scoreBoard->SaveScore(registryKey);
    }
}

void Game::NewGameAtLevel(int32_t level, int32_t resume, int32_t challengeMode) {
    // A level the game does not have plays as level 0 and is stored as 0.
    const int32_t storedLevel = level >= 0 && level <= MAX_LEVEL ? level : 0;
    const LevelRules& rules = LEVELS[storedLevel];
    NewGame(rules.colours, CODE_SLOTS, rules.doubles, storedLevel, resume, challengeMode);
}

void Game::StartChallenge(int32_t fromLevelZero) {
    if (fromLevelZero != 0) {
        NewGameAtLevel(0, 0, 1);
        scoreBoard->ResetScore();
        return;
    }
    // The score may have earned a higher level; a challenge never goes down one.
    NewGameAtLevel(scoreBoard->EarnedLevel(levelPips->value), 0, 1);
}

void Game::NextGame(int32_t restart) {
    if (finished == 0) {
        // Abandoning a game in play costs the abandon penalty. In a challenge a score brought to
        // 0 raises the game-over banner, which the new game's SetLevel clears before any frame.
        scoreBoard->ChargeAbandon(true, challenge != 0);
    }
    palette->ClearMarks();
    if (challenge != 0) {
        StartChallenge(restart != 0 || scoreBoard->score == 0 ? 1 : 0);
        return;
    }
    NewGame(colourCount, pegCount, doubles, levelPips->value, 0, 0);
}

void Game::PlaceSelectedColour() {
    if (finished != 0) {
        return;
    }
    const int32_t slot = slotCursor->index;
    const int32_t colour = paletteCursor->index;
    PegType* old = guessBoard->GetSlot(slot);
    // A colour with no use left gives no peg: the slot is emptied and its old colour given back.
    // Without doubles this is what placing a slot's own colour into it does.
    PegType* peg = palette->TakeColour(colour, true);
    guessBoard->SetSlot(slot, peg);
    if (old != nullptr) {
        palette->ReturnColour(old->colourIndex);
    }
    if (guessBoard->GetSlot(slot) != nullptr) {
        // On to the next empty slot; with the row full the search comes back to this one.
        for (int32_t tries = 0; tries < CODE_SLOTS; ++tries) {
            slotCursor->Next();
            if (slotCursor->index == slot || guessBoard->GetSlot(slotCursor->index) == nullptr) {
                break;
            }
        }
    }
    if (palette->TakeColour(paletteCursor->index, false) == nullptr) {
        // Off a used-up colour, upward on the screen and wrapping, to one with a use left.
        const int32_t start = paletteCursor->index;
        for (int32_t tries = 0; tries < paletteCursor->count; ++tries) {
            paletteCursor->MoveUp(0);
            if (paletteCursor->index == start || palette->TakeColour(paletteCursor->index, false) != nullptr) {
                break;
            }
        }
    }
}

void Game::ScoreRowInto(int32_t row, int32_t* blacks, int32_t* whites) {
    guessBoard->SetCurrentRow(row);
    hiddenCode->Score(guessBoard->CurrentRow(), *blacks, *whites);
    feedbackBoard->SetCurrentCell(row);
    feedbackBoard->SetCounts(*blacks, *whites);
}

void Game::SubmitRow() {
    if (finished != 0) {
        return;
    }
    if (guessBoard->CountFilled() != pegCount) {
        PlaySound(WAVE_REFUSED);
        return;
    }
    int32_t blacks = 0;
    int32_t whites = 0;
    ScoreRowInto(guessBoard->currentRow, &blacks, &whites);
    finished = blacks == pegCount ? 1 : 0;

    if (finished != 0) {
        scoreBoard->CreditWin(levelPips->value, timedMode != 0, challenge != 0);
        PlaySound(WAVE_FOUND);
        FinishGame(0);
        // Posted, so the high-score dialog opens only after this move's frame is on the screen.
        // A challenge offers its score when it is restarted or ended instead.
        if (challenge == 0 && highScores->Qualifies(scoreBoard->score)) {
            PostMessageW(window, IDM_NEW_HIGHSCORE, 0, 0);
        }
        return;
    }

    if (blacks + whites == pegCount) {
        PlaySound(WAVE_MISPLACED);
    } else if (blacks + whites == 0) {
        PlaySound(WAVE_NO_PEG);
    }
    if (challenge == 0) {
        guessBoard->SaveCurrentRow(registryKey);
    }
    scoreBoard->ChargeWrongGuess(false);

    if (guessBoard->Advance() == -1) {
        // The tenth row was wrong: the game is lost. The penalty and the banner apply only in a
        // challenge; the bonus stops in any case.
        scoreBoard->ChargeAbandon(challenge != 0, challenge != 0);
        FinishGame(1);
        return;
    }
    feedbackBoard->Advance();
    slotCursor->ResetToRow(SlotCursorY(guessBoard->currentRow));
    paletteCursor->Reset(-1);
    palette->ResetUses();
    if (challenge == 0) {
        scoreBoard->SaveScore(registryKey);
    }
}

void Game::GiveUp(int32_t playLostSound) {
    // Meant to work on a finished game too: giving it up again charges the penalty once more.
    scoreBoard->ChargeAbandon(true, challenge != 0);
    FinishGame(playLostSound);
}

void Game::FinishGame(int32_t playLostSound) {
    if (playLostSound != 0) {
        PlaySound(WAVE_LOST);
    }
    StopTimers();
    crazyTicks = 0;
    hiddenCode->SetRevealed(1);
    if (challenge == 0) {
        levelPips->SaveLevel(registryKey, true);
    }
    finished = 1;
}

void Game::MarkSelectedColour(int32_t mark) {
    if (mark == -1) {
        palette->ClearMarks();
        return;
    }
    palette->ToggleMark(paletteCursor->index, mark);
}

void Game::MoveSlotLeft() {
    slotCursor->Previous();
}

void Game::MoveSlotRight() {
    slotCursor->Next();
}

void Game::MovePaletteUp() {
    paletteCursor->MoveUp(0);
}

void Game::MovePaletteDown() {
    paletteCursor->MoveDown(0);
}

void Game::Draw(Surface& surface) {
    paletteCursor->Draw(surface);
    palette->Draw(surface);
    guessBoard->Draw(surface);
    feedbackBoard->Draw(surface);
    hiddenCode->Draw(surface);
    levelPips->Draw(surface);
    if (timedMode != 0) {
        crazyLamp->Draw(surface);
    }
    DrawTimerBar(surface);
    slotCursor->Draw(surface);
    scoreBoard->Draw(surface);
}

int32_t Game::BoardsAt(int32_t x, int32_t y) const {
    const auto inside = [x, y](int32_t left, int32_t top, int32_t width, int32_t height) {
        return x >= left && x < left + width && y >= top && y < top + height;
    };
    for (int32_t row = 0; row < GUESS_ROWS; ++row) {
        // A guess row spans its holes, the last one as wide as the hole frame.
        const CodeRow& guess = guessBoard->rows[row];
        const FeedbackCell& cell = feedbackBoard->cells[row];
        if (inside(guess.x, guess.y, guess.step * (guess.slotCount - 1) + slotCursor->width, slotCursor->height) ||
            inside(cell.x, cell.y, cell.width, cell.height)) {
            return row;
        }
    }
    return -1;
}

void Game::PlaySound(int32_t id) {
    if (soundOn == 0) {
        return;
    }
    PlaySoundW(MAKEINTRESOURCE(static_cast<uintptr_t>(id)), instance, SOUND_FLAGS);
}
