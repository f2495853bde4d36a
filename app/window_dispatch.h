// Where input becomes action: the focus changes, the game's timer ticks, the keys on each of the
// two screens (a menu over the title, or the game) and the program's own commands, which travel
// as window messages whose number is the command identifier. The main window procedure hands
// the focus changes here at any time, and the rest only once the screen is built.
#pragma once

#include <cstdint>

#include "platform/handset_keys.h"
#include "platform/types.h"

// How long the old code stays on screen at the end of a timed cycle before the new one is hidden.
constexpr DWORD NEW_CYCLE_PAUSE_MS = 4500;

void OnFocusGained();
void OnFocusLost();
void OnTimer(UINT_PTR timerId);
// A key pressed on the screen now shown; a key that screen does not use changes nothing and
// composes no frame.
void OnKeyDown(UINT key);
// Answers 1 when message is one of the program's commands and has been carried out, 0 when it is
// none of them (the caller passes it on to the default handling).
int32_t OnCommand(UINT message);

// The game a friend shared, from the command line, started at once from the title: its level,
// mode and code. 0, with the title left as it is, for a command line that names none or a code
// the level could not have drawn.
int32_t StartSharedGame(LPCWSTR commandLine);
