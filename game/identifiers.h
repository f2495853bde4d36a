// Identifiers the game shares with the shell and the menus: window timers, sound resources and the
// command numbers that travel as window messages. One definition for every layer.
#pragma once

#include "platform/types.h"

// Window timers on the main window.
constexpr UINT_PTR TIMER_CRAZY = 60010;  // timed mode: one tick of the code's cycle
constexpr UINT_PTR TIMER_BONUS = 60011;  // the time bonus counting down

// WAVE resources, by number.
constexpr int WAVE_START = 135;
constexpr int WAVE_NEW_CODE = 137;
constexpr int WAVE_WARNING = 138;
constexpr int WAVE_FOUND = 140;
constexpr int WAVE_NO_PEG = 141;
constexpr int WAVE_LOST = 144;
constexpr int WAVE_MISPLACED = 145;
constexpr int WAVE_REFUSED = 146;

// Commands: the message number is the command identifier itself.
constexpr UINT IDM_NEW_GAME = 40006;
constexpr UINT IDM_LEVEL_3 = 40007;
constexpr UINT IDM_LEVEL_0 = 40008;
constexpr UINT IDM_LEVEL_2 = 40009;
constexpr UINT IDM_LEVEL_1 = 40011;
constexpr UINT IDM_CONTINUE = 40013;
constexpr UINT IDM_RESTART = 40014;
constexpr UINT IDM_END_GAME = 40015;
constexpr UINT IDM_EXIT = 40016;
constexpr UINT IDM_SOLUTION = 40017;
constexpr UINT IDM_CREDITS = 40020;
constexpr UINT IDM_HELP = 40021;
constexpr UINT IDM_RELOAD = 40022;
constexpr UINT IDM_NEW_CYCLE = 40026;
constexpr UINT IDM_CRAZY_GAME = 40027;
constexpr UINT IDM_NO_SOUND = 40029;
constexpr UINT IDM_SOUND = 40030;
constexpr UINT IDM_OPTIONS = 40031;
constexpr UINT IDM_CHALLENGE = 40048;
constexpr UINT IDM_HIGHSCORES = 40049;
constexpr UINT IDM_NEW_HIGHSCORE = 40050;
