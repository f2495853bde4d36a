#include "app/screen_objects.h"

#include "app/game_ends.h"
#include "app/surfaces.h"
#include "game/colour_set.h"
#include "game/game.h"
#include "game/identifiers.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "menu/list_cursor.h"
#include "menu/menu_layout.h"
#include "menu/menu_screen.h"

namespace {

// The commands behind the lines of each menu, top line first. The main menu's are decided at
// start-up (its saved-game line depends on the registry), so they are not listed here.
constexpr int32_t NEW_GAME_COMMANDS[] = {IDM_CHALLENGE, IDM_LEVEL_0,    IDM_LEVEL_1, IDM_LEVEL_2,
                                         IDM_LEVEL_3,   IDM_CRAZY_GAME, IDM_EXIT};
constexpr int32_t TIMED_COMMANDS[] = {IDM_CHALLENGE, IDM_LEVEL_0, IDM_LEVEL_1, IDM_LEVEL_2, IDM_LEVEL_3, IDM_EXIT};
constexpr int32_t GAME_COMMANDS[] = {IDM_CONTINUE, IDM_OPTIONS, IDM_HELP, IDM_SOLUTION, IDM_RESTART, IDM_END_GAME};
constexpr int32_t OPTIONS_COMMANDS[] = {IDM_SOUND, IDM_NO_SOUND};

// The quit line posts the ordinary close message.
constexpr int32_t QUIT_COMMAND = WM_CLOSE;
// A line the cursor skips.
constexpr int32_t INERT_LINE = 0;

MenuScreen* MakeMenu(HWND window, const MenuLayout& layout) {
    auto* cursor = new ListCursor(menuCursorSprite, MENU_CURSOR_WIDTH, MENU_CURSOR_HEIGHT);
    cursor->Place(layout.cursorX, layout.cursorY, MENU_LINE_STEP, layout.lines, 0);
    auto* menu = new MenuScreen(appInstance, window, layout.pictureId, cursor, backBuffer);
    menu->SetGeometry(layout.pictureX, layout.pictureY, layout.pictureWidth, layout.pictureHeight);
    return menu;
}

template <size_t N>
void AppendCommands(MenuScreen* menu, const int32_t (&commands)[N]) {
    for (int32_t command : commands) {
        menu->commands.Append(command);
    }
}

// The menu is deleted first; its cursor, which the menu does not own, is handed back for the
// caller to free afterwards in the same order.
ListCursor* DeleteMenu(MenuScreen*& menu) {
    ListCursor* cursor = menu != nullptr ? menu->cursor : nullptr;
    delete menu;
    menu = nullptr;
    return cursor;
}

}  // namespace

void BuildScreenObjects(HWND window) {
    menuCursorSprite = LoadSpriteResource(appInstance, backBuffer, MENU_CURSOR_BITMAP);

    mainMenu = MakeMenu(window, MAIN_MENU_LAYOUT);
    newGameMenu = MakeMenu(window, NEW_GAME_MENU_LAYOUT);
    AppendCommands(newGameMenu, NEW_GAME_COMMANDS);
    timedMenu = MakeMenu(window, TIMED_MENU_LAYOUT);
    AppendCommands(timedMenu, TIMED_COMMANDS);
    gameMenu = MakeMenu(window, GAME_MENU_LAYOUT);
    AppendCommands(gameMenu, GAME_COMMANDS);
    optionsMenu = MakeMenu(window, OPTIONS_MENU_LAYOUT);
    AppendCommands(optionsMenu, OPTIONS_COMMANDS);

    colourSet.Load(appInstance, backBuffer);
    game.Setup(window, appInstance, backBuffer, &colourSet);
    OpenGameEnds();
    timedChoice = 0;
    game.timedMode = 0;
    // Sound is on at every start; the switch is never stored.
    game.soundOn = 1;

    // Asked once, after Setup has opened the registry key: the saved-game line stays as decided
    // here for the whole run, even when a game is saved meanwhile.
    const int32_t mainCommands[] = {
        static_cast<int32_t>(IDM_NEW_GAME),   game.HasSavedGame() != 0 ? static_cast<int32_t>(IDM_RELOAD) : INERT_LINE,
        static_cast<int32_t>(IDM_HIGHSCORES), static_cast<int32_t>(IDM_HELP),
        static_cast<int32_t>(IDM_CREDITS),    QUIT_COMMAND};
    AppendCommands(mainMenu, mainCommands);

    currentMenu = mainMenu;
    mainMenu->visible = 1;
}

void DrawScene(Surface& surface) {
    if (inGame != 0) {
        game.Draw(surface);
    } else if (currentMenu != nullptr) {
        currentMenu->Draw(surface);
    }
}

void ReleaseScreenObjects() {
    CloseGameEnds();
    game.Shutdown();
    currentMenu = nullptr;
    // Menus first, then their cursors, both in the order main, new-game, game, timed, options.
    ListCursor* cursors[] = {DeleteMenu(mainMenu), DeleteMenu(newGameMenu), DeleteMenu(gameMenu), DeleteMenu(timedMenu),
                             DeleteMenu(optionsMenu)};
    for (ListCursor* cursor : cursors) {
        delete cursor;
    }
    FreeSprite(menuCursorSprite);
    menuCursorSprite = nullptr;
}
