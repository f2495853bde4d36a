/*
 * Holds the shell's state in one object and gives each shell name a reference to its field, so
 * reading or writing a name acts directly on the record.
 */
#include "app/shell_state.h"

#include "app/game_ends.h"
#include "app/screen_objects.h"
#include "app/surfaces.h"

// Constant-initialised, so every reference below is usable before any static constructor runs.
constinit ShellState shell;

HINSTANCE& appInstance = shell.appInstance;
HWND& mainWindow = shell.mainWindow;
int32_t& screenWidth = shell.screenWidth;
int32_t& screenHeight = shell.screenHeight;
int32_t& inGame = shell.inGame;
int32_t& screenReady = shell.screenReady;

Sprite*& menuCursorSprite = shell.menuCursorSprite;
MenuScreen*& mainMenu = shell.mainMenu;
MenuScreen*& newGameMenu = shell.newGameMenu;
MenuScreen*& timedMenu = shell.timedMenu;
MenuScreen*& gameMenu = shell.gameMenu;
MenuScreen*& optionsMenu = shell.optionsMenu;
MenuScreen*& currentMenu = shell.currentMenu;
int32_t& timedChoice = shell.timedChoice;

GameEndWatch& gameEndWatch = shell.gameEndWatch;
Statistics*& statistics = shell.statistics;

// Assigns into the same object, so the references stay bound and see the defaults at once. The old
// pointers are overwritten, not deleted.
void ResetShellState() {
    shell = ShellState{};
}
