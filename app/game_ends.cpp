/*
 * Carries game ends from the watch to the statistics and to the running count in told. The Note
 * functions tell the watch what happened, and Report passes on an end only when the watch answers
 * with one. Without statistics, ends are still counted in told.
 */
#include "app/game_ends.h"

#include "app/screen_objects.h"
#include "app/shell_state.h"
#include "app/statistics.h"
#include "game/game.h"

namespace {

// The watch, the statistics and the ends told are kept with the rest of the shell's state.
GameEndsTold& told = shell.gameEndsTold;

void ReportGameEnd(const GameEnd& end) {
    if (statistics != nullptr) {
        statistics->Record(end);
    }
    ++told.count;
    told.last = end;
}

void Report(const std::optional<GameEnd>& end) {
    if (end.has_value()) {
        ReportGameEnd(*end);
    }
}

}  // namespace

void OpenGameEnds() {
    gameEndWatch.Reset();
    delete statistics;
    statistics = new Statistics();
    statistics->Load();
}

// Settling comes first, so a finished game is reported with its real result and the leaving step
// then finds nothing in play.
void CloseGameEnds() {
    NoteGameSettled();
    if (game.challenge != 0) {
        NoteGameLeaving();
    } else if (statistics != nullptr && gameEndWatch.InPlayCountedAlready()) {
        // The board's name depends on the submitted rows, so the statistics are given the present
        // one.
        statistics->FollowLeftGame(GameEndWatch::BoardOf(game));
    }
    gameEndWatch.Reset();
    delete statistics;
    statistics = nullptr;
}

void NoteGameBegan() {
    gameEndWatch.Began();
}

void NoteGameResumed() {
    const bool counted = statistics != nullptr && statistics->CountedAlready(GameEndWatch::BoardOf(game));
    gameEndWatch.Resumed(counted);
}

void NoteGameLeaving(bool resumable) {
    Report(gameEndWatch.Leaving(game, resumable));
}

void NoteGameSettled() {
    Report(gameEndWatch.Settled(game));
}

const GameEndsTold& GameEndsSoFar() {
    return told;
}
