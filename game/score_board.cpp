#include "game/score_board.h"

#include <cstdint>
#include <limits>

#include "game/identifiers.h"
#include "game/stored_values.h"
#include "gfx/digit_font.h"
#include "gfx/sprite.h"
#include "platform/timer.h"

namespace {

constexpr uintptr_t BITMAP_GAME_OVER = 154;
constexpr uintptr_t BITMAP_LEVEL_UP = 156;

struct LevelRules {
    int32_t credit;
    int32_t bonus;
    int32_t tickPeriod;
    int32_t bonusStep;
    int32_t wrongGuessPenalty;
    int32_t abandonPenalty;
};

constexpr LevelRules LEVEL_RULES[] = {
    {500, 100, 5000, 4, 50, 200},
    {1000, 200, 5000, 4, 100, 200},
    {2000, 400, 5000, 8, 200, 500},
    {4000, 400, 5000, 8, 400, 500},
};

// The credit is worth more in timed mode, the more so the harder the level.
constexpr double TIMED_MULTIPLIER[] = {1.2, 1.5, 1.8, 2.0};

constexpr int32_t BANNER_X = 45;
constexpr int32_t BANNER_Y = 120;
// One column fewer than the banner bitmaps are wide.
constexpr int32_t BANNER_WIDTH = 86;
constexpr int32_t BANNER_HEIGHT = 14;

constexpr COLORREF SCORE_COLOUR = 0x00FFFFFF;
constexpr COLORREF PANEL_COLOUR = 0x00000000;

// Subtraction that stops at 0.
int32_t LessPenalty(int32_t amount, int32_t penalty) {
    return amount > penalty ? amount - penalty : 0;
}

}  // namespace

ScoreBoard::ScoreBoard(HINSTANCE instance, const Surface& surface)
    : gameOverSprite(nullptr),
      levelUpSprite(nullptr),
      score(0),
      credit(0),
      bonus(0),
      bonusTimer(0),
      window(nullptr),
      tickPeriod(0),
      bonusStep(0),
      wrongGuessPenalty(0),
      abandonPenalty(0),
      banner(BannerNone) {
    levelUpSprite = LoadSpriteResource(instance, surface, BITMAP_LEVEL_UP);
    gameOverSprite = LoadSpriteResource(instance, surface, BITMAP_GAME_OVER);
}

ScoreBoard::~ScoreBoard() {
    StopBonusTimer();
    FreeSprite(gameOverSprite);
    FreeSprite(levelUpSprite);
}

void ScoreBoard::SetLevel(HWND owner, int32_t level) {
    const LevelRules& rules = LEVEL_RULES[level >= 1 && level <= 3 ? level : 0];
    credit = rules.credit;
    bonus = rules.bonus;
    tickPeriod = rules.tickPeriod;
    bonusStep = rules.bonusStep;
    wrongGuessPenalty = rules.wrongGuessPenalty;
    abandonPenalty = rules.abandonPenalty;
    window = owner;
    bonusTimer = 0;
    banner = BannerNone;
}

int32_t ScoreBoard::EarnedLevel(int32_t current) const {
    int32_t earned = 3;
    if (score < LEVEL_1_SCORE) {
        earned = 0;
    } else if (score < LEVEL_2_SCORE) {
        earned = 1;
    } else if (score < LEVEL_3_SCORE) {
        earned = 2;
    }
    return earned > current ? earned : current;
}

void ScoreBoard::ChargeWrongGuess(bool halve) {
    const int32_t penalty = halve ? wrongGuessPenalty / 2 : wrongGuessPenalty;
    credit = LessPenalty(credit, penalty);
}

void ScoreBoard::ChargeAbandon(bool applyPenalty, bool challenge) {
    StopBonusTimer();
    if (applyPenalty) {
        score = LessPenalty(score, abandonPenalty);
    }
    if (challenge && score == 0) {
        banner = BannerGameOver;
    }
}

void ScoreBoard::CreditWin(int32_t level, bool timedMode, bool challenge) {
    StopBonusTimer();
    const double multiplier = timedMode && level >= 0 && level <= 3 ? TIMED_MULTIPLIER[level] : 1.0;
    // The one floating-point step: truncated toward zero, which for every credit the rules produce
    // is the exact product with its fraction dropped.
    const double product = static_cast<double>(credit) * multiplier;
    // The score has no bound of its own and can come back from the registry; it saturates rather
    // than wrap into a negative number.
    constexpr int64_t SCORE_LIMIT = std::numeric_limits<int32_t>::max();
    const int64_t converted = product < static_cast<double>(SCORE_LIMIT) ? static_cast<int64_t>(product) : SCORE_LIMIT;
    int64_t total = static_cast<int64_t>(score) + bonus + converted;
    if (total > SCORE_LIMIT) {
        total = SCORE_LIMIT;
    }
    score = static_cast<int32_t>(total);
    if (challenge && EarnedLevel(level) > level) {
        banner = BannerLevelUp;
    }
}

void ScoreBoard::ResetScore() {
    StopBonusTimer();
    score = 0;
}

bool ScoreBoard::OnBonusTick() {
    if (bonus == 0) {
        return false;
    }
    // The bonus must exceed the step to be reduced by it; otherwise it is used up.
    if (bonus > bonusStep) {
        bonus -= bonusStep;
    } else {
        StopBonusTimer();
        bonus = 0;
    }
    return true;
}

void ScoreBoard::StartBonusTimer() {
    if (window == nullptr || bonus <= 0 || tickPeriod <= 0) {
        return;
    }
    StopBonusTimer();
    bonusTimer = SetTimer(window, TIMER_BONUS, static_cast<UINT>(tickPeriod), nullptr);
}

void ScoreBoard::StopBonusTimer() {
    if (bonusTimer == 0) {
        return;
    }
    KillTimer(window, TIMER_BONUS);
    bonusTimer = 0;
}

void ScoreBoard::Draw(Surface& surface) {
    DrawNumber(static_cast<uint32_t>(score), surface, 120, 20, SCORE_COLOUR, u"%06u");
    DrawNumber(static_cast<uint32_t>(bonus), surface, 79, 9, PANEL_COLOUR, u"%04u");
    DrawNumber(static_cast<uint32_t>(credit), surface, 73, 31, PANEL_COLOUR, u"%05u");
    if (banner == BannerGameOver) {
        BlitKeyed(surface, BANNER_X, BANNER_Y, BANNER_WIDTH, BANNER_HEIGHT, gameOverSprite, nativeKeyColour, 0, 0);
    } else if (banner == BannerLevelUp) {
        BlitKeyed(surface, BANNER_X, BANNER_Y, BANNER_WIDTH, BANNER_HEIGHT, levelUpSprite, nativeKeyColour, 0, 0);
    }
    // Whatever was pending, a banner shows on exactly one frame.
    banner = BannerNone;
}

// The saved game (game/stored_values.h).
int ScoreBoard::SaveScore(HKEY key) const {
    if (storedValues::WriteNumber(key, storedValues::SCORE, static_cast<DWORD>(score)) == 0) {
        return 0;
    }
    return storedValues::WriteNumber(key, storedValues::CREDIT, static_cast<DWORD>(credit));
}

int ScoreBoard::LoadScore(HKEY key) {
    score = 0;
    credit = 0;
    bonus = 0;
    // Score and credit are never negative. A stored number that would be (a damaged store) is not
    // trusted and reads as 0, the value these fields take when nothing can be read. Large values
    // are kept: the win arithmetic saturates instead of overflowing.
    DWORD number = 0;
    if (!storedValues::ReadNumber(key, storedValues::SCORE, number)) {
        return 0;
    }
    score = number <= static_cast<DWORD>(INT32_MAX) ? static_cast<int32_t>(number) : 0;
    if (!storedValues::ReadNumber(key, storedValues::CREDIT, number)) {
        return 0;
    }
    credit = number <= static_cast<DWORD>(INT32_MAX) ? static_cast<int32_t>(number) : 0;
    return 1;
}
