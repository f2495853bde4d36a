// The shell's hooks around everything that starts, leaves or ends a game. Each reads the game
// through the one GameEndWatch and hands an end to what keeps it (the statistics) and whatever
// else wants to know (add it to ReportGameEnd).
#pragma once

#include "app/game_end_watch.h"

class Statistics;

// The game in play, and the statistics read at start-up (null before and after the run).
// Both kept with the rest of the shell's state (ShellState).
extern GameEndWatch& gameEndWatch;
extern Statistics*& statistics;

// At start-up once the game is set up: the statistics read, nothing in play.
void OpenGameEnds();
// At close: a challenge in play ends with the program (an ordinary game stays saved and counts
// when it ends after a resume); the statistics go.
void CloseGameEnds();

// A fresh game is on the board.
void NoteGameBegan();
// The saved game is back on the board.
void NoteGameResumed();
// The player leaves the game on the board, finished or not: star, pound, Restart, Solution, a
// new game over it, End Game (`resumable`: the game stays saved).
void NoteGameLeaving(bool resumable = false);
// After a move or a tick that may have finished the game.
void NoteGameSettled();

// The ends reported so far in this run and the last of them, for a reader that looks after each
// message (the narrator): a count that moved means a game ended meanwhile.
struct GameEndsTold {
    uint32_t count = 0;
    GameEnd last;
};
const GameEndsTold& GameEndsSoFar();
