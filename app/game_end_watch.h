// The one place that tells when a game has ended and how: won, lost (ten wrong rows, or in the
// timed mode a new code that a row already played matches) or given up (left unfinished by the
// player). It only reads the game; the shell tells it when a game starts, is about to be left,
// or may just have finished, and hands what it reports to whatever keeps or says it.
#pragma once

#include <cstdint>
#include <optional>

class Game;

enum class GameMode : int32_t { Normal = 0, Timed = 1, Challenge = 2 };
enum class GameResult : int32_t { Won = 0, Lost = 1, GaveUp = 2 };

struct GameEnd {
    GameMode mode = GameMode::Normal;
    int32_t level = 0;  // 0-3
    GameResult result = GameResult::GaveUp;
    int32_t rows = 0;  // rows submitted; for a win the winning row's number, 1-10
    // False for a resumed game that was already counted when it was left (End Game keeps a
    // game resumable): it is reported, to be said, but not counted again.
    bool counted = true;
    // The game still stands saved and can be resumed (End Game outside a challenge).
    bool resumable = false;
    // Names the saved game as it stands now (level, mode, code and rows), to know it again
    // when it is resumed.
    uint64_t board = 0;
};

class GameEndWatch {
public:
    // A fresh game is on the board, in play from now on.
    void Began();
    // The saved game is back on the board; `counted` when its end was counted already.
    void Resumed(bool counted);
    // The player is leaving the game on the board: a game in play that has not finished is
    // given up. `resumable` when it stays saved for a later resume (End Game).
    std::optional<GameEnd> Leaving(const Game& game, bool resumable);
    // After a move or a tick: a game in play that the board shows finished is won or lost.
    std::optional<GameEnd> Settled(const Game& game);
    // Nothing in play, as at start-up.
    void Reset();

    bool InPlay() const { return inPlay; }
    // A resumed game in play whose end was counted when it was left: its end counts nothing.
    bool InPlayCountedAlready() const { return inPlay && !counted; }

    // Names the board's game for Resumed: equal for the same level, mode, code and rows.
    static uint64_t BoardOf(const Game& game);

private:
    GameEnd Ended(const Game& game, GameResult result, int32_t rows) const;

    bool inPlay = false;
    bool counted = true;
};
