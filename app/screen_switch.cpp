#include "app/screen_switch.h"

#include "app/main_window.h"
#include "app/screen_objects.h"
#include "app/surfaces.h"
#include "game/game.h"
#include "platform/gapi.h"
#include "platform/soft_key_words.h"

namespace {

// The words the board picture shows over its two soft keys, at its foot.
constexpr const WCHAR* BOARD_LEFT_WORD = u"Back";
constexpr const WCHAR* BOARD_RIGHT_WORD = u"OK";

}  // namespace

void ShowGameScreen(GameTimers timers, void (*step)()) {
    GXOpenInput();
    SetSoftKeyWords(BOARD_LEFT_WORD, BOARD_RIGHT_WORD);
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
    SetSoftKeyWords(nullptr, nullptr);  // the menus take no soft key
    if (inGame != 0) {
        inGame = 0;
        GXCloseInput();
    }
}
