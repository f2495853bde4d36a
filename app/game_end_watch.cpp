#include "app/game_end_watch.h"

#include "game/feedback_board.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/level_pips.h"
#include "game/peg_type.h"

namespace {

// FNV-1a, 64 bits: enough to tell one saved game from another, never a secret.
constexpr uint64_t FNV_OFFSET = 14695981039346656037ULL;
constexpr uint64_t FNV_PRIME = 1099511628211ULL;
// An empty slot, apart from every colour.
constexpr uint64_t NO_PEG = 0xFF;

uint64_t Mix(uint64_t hash, uint64_t value) {
    return (hash ^ value) * FNV_PRIME;
}

uint64_t MixRow(uint64_t hash, const CodeRow& row) {
    for (const PegType* peg : row.slots) {
        hash = Mix(hash, peg != nullptr ? static_cast<uint64_t>(peg->colourIndex) : NO_PEG);
    }
    return hash;
}

GameMode ModeOf(const Game& game) {
    if (game.challenge != 0) {
        return GameMode::Challenge;
    }
    return game.timedMode != 0 ? GameMode::Timed : GameMode::Normal;
}

bool RowFound(const Game& game, int32_t row) {
    return game.feedbackBoard->cells[row].blacks == game.pegCount;
}

}  // namespace

void GameEndWatch::Began() {
    inPlay = true;
    counted = true;
}

void GameEndWatch::Resumed(bool alreadyCounted) {
    inPlay = true;
    counted = !alreadyCounted;
}

void GameEndWatch::Reset() {
    inPlay = false;
    counted = true;
}

std::optional<GameEnd> GameEndWatch::Leaving(const Game& game, bool resumable) {
    if (!inPlay) {
        return std::nullopt;
    }
    if (game.finished != 0) {
        // Finished by a move the shell has not settled yet: that is how it ended.
        return Settled(game);
    }
    inPlay = false;
    GameEnd end = Ended(game, GameResult::GaveUp, game.guessBoard->currentRow);
    end.resumable = resumable && end.mode != GameMode::Challenge;
    return end;
}

std::optional<GameEnd> GameEndWatch::Settled(const Game& game) {
    if (!inPlay || game.finished == 0) {
        return std::nullopt;
    }
    inPlay = false;
    const int32_t current = game.guessBoard->currentRow;
    if (RowFound(game, current)) {
        return Ended(game, GameResult::Won, current + 1);
    }
    // A new code of the timed mode that a row already played matches ends the game before the
    // row being filled is submitted; otherwise the tenth row was the last wrong one.
    for (int32_t row = 0; row < current; ++row) {
        if (RowFound(game, row)) {
            return Ended(game, GameResult::Lost, current);
        }
    }
    return Ended(game, GameResult::Lost, current + 1);
}

GameEnd GameEndWatch::Ended(const Game& game, GameResult result, int32_t rows) const {
    GameEnd end;
    end.mode = ModeOf(game);
    end.level = game.levelPips->value;
    end.result = result;
    end.rows = rows;
    end.counted = counted;
    end.board = BoardOf(game);
    return end;
}

uint64_t GameEndWatch::BoardOf(const Game& game) {
    uint64_t hash = FNV_OFFSET;
    hash = Mix(hash, static_cast<uint64_t>(game.levelPips->value));
    hash = Mix(hash, static_cast<uint64_t>(ModeOf(game)));
    hash = MixRow(hash, *game.hiddenCode);
    // Only the submitted rows: the row being filled is not saved, so a resumed game has it empty.
    const int32_t current = game.guessBoard->currentRow;
    for (int32_t row = 0; row < current && row < GUESS_ROWS; ++row) {
        hash = MixRow(hash, game.guessBoard->rows[row]);
    }
    return hash;
}
