/*
 * Sets inGame before the next frame is composed, because ComposeFrame picks background and scene
 * by it.
 */
#include "app/screen_switch.h"

#include "app/main_window.h"
#include "app/screen_objects.h"
#include "app/surfaces.h"
#include "game/game.h"
#include "platform/gapi.h"

void ShowGameScreen(GameTimers timers, void (*step)()) {
    GXOpenInput();
    if (step != nullptr) {
        step();
    }
    if (timers != GameTimers::Stopped) {
        game.StartTimers(timers == GameTimers::Restart ? 1 : 0);
    }
    inGame = 1;
    ComposeFrame();
}

void ShowMenus() {
    game.StopTimers();
    // Ending a game from its menu arrives with inGame already 0.
    if (inGame != 0) {
        inGame = 0;
        GXCloseInput();
    }
}
