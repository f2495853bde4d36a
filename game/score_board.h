// The three numbers at the top of the board (score, credit, time bonus), the per-level rules that
// move them, the bonus countdown timer and the one-frame banner.
#pragma once

#include <cstdint>

#include "platform/types.h"

class Surface;
struct Sprite;

enum Banner { BannerNone = 0, BannerGameOver = 1, BannerLevelUp = 2 };

// Scores at which a challenge earns levels 1, 2 and 3.
constexpr int32_t LEVEL_1_SCORE = 3500;
constexpr int32_t LEVEL_2_SCORE = 8500;
constexpr int32_t LEVEL_3_SCORE = 18500;

class ScoreBoard {
public:
    // Loads the two banners in surface's pixel form; every number 0, no window yet.
    ScoreBoard(HINSTANCE instance, const Surface& surface);
    // Stops the bonus timer and frees the banners.
    ~ScoreBoard();
    ScoreBoard(const ScoreBoard&) = delete;
    ScoreBoard& operator=(const ScoreBoard&) = delete;

    // A game's accounting: the level's credit, bonus and penalties (level 0's for any level other
    // than 1-3); the score stays. The timer handle is dropped without KillTimer: callers stop the
    // timers before a new game.
    void SetLevel(HWND owner, int32_t level);
    // The level the score has earned, never below current.
    int32_t EarnedLevel(int32_t current) const;
    // Credit loses the wrong-guess penalty (half of it when halve), stopping at 0.
    void ChargeWrongGuess(bool halve);
    // Stops the bonus; with applyPenalty the score loses the abandon penalty, stopping at 0. In a
    // challenge a score of 0 raises the game-over banner.
    void ChargeAbandon(bool applyPenalty, bool challenge);
    // A win: bonus plus the credit times the level's multiplier (above 1 only in timed mode) are
    // added to the score. In a challenge, a score that earns a higher level raises the level-up
    // banner.
    void CreditWin(int32_t level, bool timedMode, bool challenge);
    // Stops the bonus timer; score 0.
    void ResetScore();
    // One bonus tick: true when the bonus changed. The bonus reaching 0 stops the timer.
    bool OnBonusTick();
    // Starts TIMER_BONUS on the owner window while a bonus is left.
    void StartBonusTimer();
    void StopBonusTimer();
    // The three numbers, then a pending banner, which shows on this one frame only.
    void Draw(Surface& surface);

    // Saved game (defined with the store).
    // "Score" then, only if that worked, "Credit"; 1 when both were written.
    int SaveScore(HKEY key) const;
    // Score, credit and bonus 0; then "Score" and "Credit" are read, stopping at the first that
    // does not read; 1 when both read. A stored number that could never have been written (negative
    // as a signed number, or a credit above any level's) reads as 0.
    int LoadScore(HKEY key);

    Sprite* gameOverSprite;  // owned
    Sprite* levelUpSprite;   // owned
    int32_t score;
    int32_t credit;
    int32_t bonus;
    UINT_PTR bonusTimer;
    HWND window;
    int32_t tickPeriod;
    int32_t bonusStep;
    int32_t wrongGuessPenalty;
    int32_t abandonPenalty;
    int32_t banner;
};
