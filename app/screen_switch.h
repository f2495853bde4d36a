// Switching between the two screens: the game, or a menu over the title picture. These two are
// the only places that change inGame, and each brings along what must stay in step with it: the
// keys are held through GAPI while the game screen is shown and given back under the menus, and
// the game's timers run only on the game screen.
#pragma once

// How the game's timers start when the game screen is shown.
enum class GameTimers {
    Restart,  // a game just begun or resumed: a timed cycle starts from its first tick
    Resume,   // back from the game menu: an interrupted cycle goes on from its tick
    Stopped,  // the game has just been ended (its solution shown): nothing is timed
};

// Shows the game screen: takes the keys, runs the game's own step where one belongs between
// (a next game, a solution; it runs with the keys held, before the timers start), starts the
// timers as asked and composes the frame. The caller has hidden the menu first.
void ShowGameScreen(GameTimers timers, void (*step)() = nullptr);

// Gives the screen to the menus: stops the game's timers and, when the game screen held the
// keys, gives them back. The caller then makes a menu current and composes the frame.
void ShowMenus();
