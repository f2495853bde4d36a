// The game's two window timers and the timed mode: the bonus countdown, and the cycle at whose end
// the hidden code is replaced and the submitted rows are scored again.
#include <algorithm>
#include <cstddef>

#include "game/feedback_board.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/identifiers.h"
#include "game/score_board.h"
#include "game/stored_values.h"
#include "gfx/surface.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace {

// The bar grows over the left of the hidden code's cover, 2 pixels a tick.
constexpr int32_t BAR_X = 31;
constexpr int32_t BAR_TOP = 16;
constexpr int32_t BAR_BOTTOM = 27;
constexpr int32_t BAR_PIXELS_PER_TICK = 2;

}  // namespace

void Game::StartTimers(int32_t resetTicks) {
    if (timedMode != 0 && finished == 0) {
        StopTimers();
        crazyTimer = SetTimer(window, TIMER_CRAZY, CRAZY_PERIOD_MS, nullptr);
        if (resetTicks != 0) {
            crazyTicks = 0;
        }
    }
    scoreBoard->StartBonusTimer();
}

void Game::StopTimers() {
    // Shutdown may come without a Setup (start-up stopped early), when there is no scoreboard.
    if (scoreBoard != nullptr) {
        scoreBoard->StopBonusTimer();
    }
    if (crazyTimer != 0) {
        KillTimer(window, TIMER_CRAZY);
        crazyTimer = 0;
    }
}

int32_t Game::OnBonusTick() {
    return scoreBoard->OnBonusTick() ? 1 : 0;
}

int32_t Game::OnCrazyTick() {
    // Only a timed game in play has a cycle. A tick that was already queued when the game ended
    // must not draw a new code over the revealed one nor write it to the saved game.
    if (timedMode == 0 || finished != 0) {
        return 0;
    }
    ++crazyTicks;
    if (crazyTicks >= CRAZY_CYCLE_TICKS) {
        hiddenCode->SetRevealed(1);
        scoreBoard->ChargeWrongGuess(true);
        crazyTicks = 0;
        StopTimers();
        PlaySound(WAVE_NEW_CODE);
        // Sent, not posted: the shell shows the old code, pauses and calls NewCycle before this
        // returns.
        SendMessageW(window, IDM_NEW_CYCLE, 0, 0);
    } else if (crazyTicks >= CRAZY_WARNING_TICK) {
        PlaySound(WAVE_WARNING);
    }
    return 1;
}

int32_t Game::NewCycle() {
    crazyTicks = 0;
    hiddenCode->SetRevealed(0);
    hiddenCode->GenerateCode(*colourSet, pegCount, colourCount, doubles != 0);
    if (challenge == 0) {
        hiddenCode->WriteLetters(registryKey, storedValues::CODE.name);
    }
    // Every submitted row is scored again against the new code; the row being filled is left as
    // it is, and the stored rows need no new write.
    const int32_t current = guessBoard->currentRow;
    int32_t matched = 0;
    for (int32_t row = 0; row < current; ++row) {
        int32_t blacks = 0;
        int32_t whites = 0;
        ScoreRowInto(row, &blacks, &whites);
        if (blacks == pegCount) {
            matched = 1;
        }
    }
    guessBoard->SetCurrentRow(current);
    feedbackBoard->SetCurrentCell(current);
    if (matched != 0) {
        // A row already played now matches: the game is lost, with nothing converted to score.
        FinishGame(1);
    } else {
        StartTimers(1);
    }
    return 1;
}

void Game::DrawTimerBar(Surface& surface) {
    if (crazyTicks <= 0) {
        return;
    }
    // Written straight through the surface's steps, so a surface with no pixels (a display that
    // is not 16 bits per pixel) is left alone.
    if (surface.origin == nullptr || surface.props.cBPP != 16) {
        return;
    }
    const int32_t ticks = crazyTicks < CRAZY_CYCLE_TICKS ? crazyTicks : CRAZY_CYCLE_TICKS - 1;
    int32_t right = BAR_X + BAR_PIXELS_PER_TICK * ticks;  // one past the last column
    const int32_t width = static_cast<int32_t>(surface.props.cxWidth);
    const int32_t height = static_cast<int32_t>(surface.props.cyHeight);
    if (right > width) {
        right = width;
    }
    const int32_t bottom = BAR_BOTTOM < height ? BAR_BOTTOM : height - 1;
    // The running pointer lives in a local while the rows are written and is left in
    // writeCursor at the end: stored into the Surface at every pixel, it kept the loop from
    // running at memory speed.
    const uint16_t colour = timerBarColour;
    const ptrdiff_t xStep = surface.xStep;
    uint16_t* cursor = surface.writeCursor;
    for (int32_t y = BAR_TOP; y <= bottom; ++y) {
        uint16_t* at = surface.origin + (BAR_X * surface.xStep + y * surface.yStep);
        if (xStep == 1 && right > BAR_X) {
            // A row of memory: one fill the compiler writes a register at a time.
            std::fill(at, at + (right - BAR_X), colour);
            cursor = at + (right - BAR_X - 1);
            continue;
        }
        for (int32_t x = BAR_X; x < right; ++x) {
            *at = colour;
            cursor = at;
            at += xStep;
        }
    }
    surface.writeCursor = cursor;
}
