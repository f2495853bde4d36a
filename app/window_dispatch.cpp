#include "app/window_dispatch.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/about_dialog.h"
#include "app/game_ends.h"
#include "app/help_dialog.h"
#include "app/main_window.h"
#include "app/review_dialog.h"
#include "app/screen_objects.h"
#include "app/screen_switch.h"
#include "app/statistics_dialog.h"
#include "app/surfaces.h"
#include "game/code_space.h"
#include "game/colour_set.h"
#include "game/game.h"
#include "game/hidden_code.h"
#include "game/identifiers.h"
#include "game/level_pips.h"
#include "game/stored_values.h"
#include "menu/menu_screen.h"
#include "platform/challenge_token.h"
#include "platform/gapi.h"
#include "platform/timer.h"
#include "platform/utf16.h"

namespace {

// The memo marks of digits 2, 5 and 8, and the value of digit 0 that clears them all.
constexpr int32_t MARK_OF_DIGIT_2 = 2;
constexpr int32_t MARK_OF_DIGIT_5 = 8;
constexpr int32_t MARK_OF_DIGIT_8 = 4;
constexpr int32_t CLEAR_ALL_MARKS = -1;

// Makes `menu` the current menu and shows it; the one current until now is hidden (with its
// parent shown again when showParent is set). As a child, `menu` has the old one as its parent,
// so that its exit line knows where to go back to.
void SwitchToMenu(MenuScreen* menu, int32_t showParent, bool child) {
    if (child) {
        menu->parent = currentMenu;
    }
    currentMenu->Hide(showParent);
    currentMenu = menu;
    menu->visible = 1;
}

// A new menu over the current one.
void OpenMenu(MenuScreen* menu) {
    SwitchToMenu(menu, 1, true);
    ComposeFrame();
}

// Leaves the current menu for the one that opened it. A menu without a parent stays current:
// the menus that post these commands always have one, and a stray command must not leave the
// program without a current menu.
void BackToParent(int32_t showParent) {
    MenuScreen* parent = currentMenu->parent;
    currentMenu->Hide(showParent);
    if (parent != nullptr) {
        currentMenu = parent;
    }
}

// The next game under the same rules, from the game screen.
void PlayAgain() {
    NoteGameLeaving();
    game.StopTimers();
    game.PlaySound(WAVE_START);
    game.NextGame(0);
    NoteGameBegan();
    game.StartTimers(1);
    ComposeFrame();
}

// From a level menu to a freshly started game. The main menu stays current, hidden behind the
// game, so that the game menu later has it as its parent.
void EnterGameScreen() {
    currentMenu->Hide(1);
    currentMenu = mainMenu;
    ShowGameScreen(GameTimers::Restart);
}

// The game screen gives way to the game menu; the keys go back to the shell.
void OpenGameMenu() {
    ShowMenus();
    SwitchToMenu(gameMenu, 0, true);
    ComposeFrame();
}

// From the game menu back to the game screen.
void ReturnToGame(GameTimers timers, void (*step)() = nullptr) {
    BackToParent(0);
    ShowGameScreen(timers, step);
}

void StartAtLevel(int32_t level) {
    // The new game saves its mode as it starts, so it takes the mode chosen in the menus first.
    NoteGameLeaving();
    game.timedMode = timedChoice;
    game.PlaySound(WAVE_START);
    game.NewGameAtLevel(level, 0, 0);
    NoteGameBegan();
    EnterGameScreen();
}

// A dialog is shown with GAPI suspended and the keys given back; afterwards both are taken
// again, whichever screen is shown. The repaint comes with the focus returning to the window.
template <typename ShowDialog>
void AroundDialog(ShowDialog show) {
    GXSuspend();
    GXCloseInput();
    show();
    GXOpenInput();
    GXResume();
}

// The review of the finished game on the board; nothing while a game is in play.
void OpenReview() {
    // The rows played are those of the game's end, the last one told while a finished game is on
    // the board: a row filled but not submitted when the game was given up is not one of them.
    const GameEndsTold& ends = GameEndsSoFar();
    FinishedGame finished;
    if (game.finished == 0 || ends.count == 0 || !FinishedGame::Read(game, ends.last.rows, finished)) {
        return;
    }
    AroundDialog([&] { ShowReviewDialog(mainWindow, finished); });
}

// The statistics over whichever screen is shown. A game in play stops its timers and takes
// them up again where they were when the focus comes back, as with any window over it.
void OpenStatistics() {
    if (statistics == nullptr) {
        return;
    }
    if (inGame != 0) {
        game.StopTimers();
    }
    AroundDialog([] { ShowStatisticsDialog(mainWindow, *statistics); });
}

void OnMenuKey(UINT key) {
    switch (key) {
        case VK_RETURN:
            currentMenu->Select();
            ComposeFrame();
            break;
        case VK_UP:
            currentMenu->MoveUp();
            ComposeFrame();
            break;
        case VK_DOWN:
            currentMenu->MoveDown();
            ComposeFrame();
            break;
        case '3':
            OpenStatistics();
            break;
        default:
            // Back, the soft keys, left and right, star, pound and the other digits mean nothing
            // in a menu.
            break;
    }
}

void OnGameKey(UINT key) {
    switch (key) {
        case VK_RETURN:
            if (game.finished != 0) {
                PlayAgain();
                return;
            }
            game.PlaceSelectedColour();
            break;
        case KEY_RIGHT_SOFT:
            if (game.finished != 0) {
                PlayAgain();
                return;
            }
            game.SubmitRow();
            NoteGameSettled();
            break;
        case KEY_BACK:
        case KEY_LEFT_SOFT:
            OpenGameMenu();
            return;
        case VK_UP:
            game.MovePaletteUp();
            break;
        case VK_DOWN:
            game.MovePaletteDown();
            break;
        case VK_LEFT:
            game.MoveSlotLeft();
            break;
        case VK_RIGHT:
            game.MoveSlotRight();
            break;
        case '0':
            game.MarkSelectedColour(CLEAR_ALL_MARKS);
            break;
        case '2':
            game.MarkSelectedColour(MARK_OF_DIGIT_2);
            break;
        case '5':
            game.MarkSelectedColour(MARK_OF_DIGIT_5);
            break;
        case '8':
            game.MarkSelectedColour(MARK_OF_DIGIT_8);
            break;
        case '3':
            OpenStatistics();
            return;
        case KEY_STAR:
            PlayAgain();
            return;
        case HandsetDigitKey(1):
            // Did nothing before; on a finished game it opens the review.
            OpenReview();
            return;
        case KEY_POUND:
            NoteGameLeaving();
            game.StopTimers();
            game.GiveUp(1);
            break;
        default:
            return;
    }
    ComposeFrame();
}

}  // namespace

void OnFocusGained() {
    GXResume();
    // After tear-down inGame may still be 1 (the program closed from the game screen), but the
    // game is shut down: only a built screen resumes play.
    if (inGame != 0 && screenReady != 0) {
        GXOpenInput();
        // An interrupted timed cycle goes on from the tick where it stopped.
        game.StartTimers(0);
    }
    ComposeFrame();
}

void OnFocusLost() {
    GXCloseInput();
    GXSuspend();
    // The focus can go before the game is set up (the window is shown before the screen is
    // built) or after it has been shut down.
    if (screenReady != 0) {
        game.StopTimers();
    }
}

void OnTimer(UINT_PTR timerId) {
    const int32_t changed = timerId == TIMER_CRAZY ? game.OnCrazyTick() : game.OnBonusTick();
    // A new code of the timed mode can end the game.
    NoteGameSettled();
    if (changed != 0) {
        ComposeFrame();
    }
}

void OnKeyDown(UINT key) {
    if (inGame != 0) {
        OnGameKey(key);
    } else {
        OnMenuKey(key);
    }
}

int32_t StartSharedGame(LPCWSTR commandLine) {
    constexpr std::u16string_view OPTION = u"--challenge ";
    const std::u16string_view line = commandLine != nullptr ? std::u16string_view(commandLine) : std::u16string_view();
    ChallengeGame shared;
    if (line.substr(0, OPTION.size()) != OPTION ||
        !ChallengeToken::Decode(utf16::ToUtf8(std::u16string(line.substr(OPTION.size()))), shared)) {
        return 0;
    }
    const LevelRules& rules = LEVELS[shared.level];
    CodeColours code{};
    std::copy(shared.code.begin(), shared.code.end(), code.begin());
    if (!CodeSpace(rules.colours, rules.doubles != 0).Holds(code)) {
        return 0;
    }
    // As a level chosen in the menus, then the shared code in place of the drawn one, stored as
    // the game's own code so that the game saves and resumes as any other.
    game.timedMode = shared.timed;
    game.PlaySound(WAVE_START);
    game.NewGameAtLevel(shared.level, 0, 0);
    NoteGameBegan();
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        game.hiddenCode->SetSlot(slot, colourSet.codePegs[code[static_cast<size_t>(slot)]]);
    }
    game.hiddenCode->WriteLetters(game.registryKey, storedValues::CODE.name);
    EnterGameScreen();
    return 1;
}

int32_t OnCommand(UINT message) {
    switch (message) {
        case IDM_NEW_GAME:
            timedChoice = 0;
            OpenMenu(newGameMenu);
            return 1;
        case IDM_CRAZY_GAME:
            timedChoice = 1;
            OpenMenu(timedMenu);
            return 1;
        case IDM_OPTIONS:
            OpenMenu(optionsMenu);
            return 1;
        case IDM_EXIT:
            timedChoice = 0;
            BackToParent(1);
            ComposeFrame();
            return 1;
        case IDM_SOUND:
        case IDM_NO_SOUND:
            game.soundOn = message == IDM_SOUND ? 1 : 0;
            BackToParent(1);
            ComposeFrame();
            return 1;
        case IDM_LEVEL_0:
            StartAtLevel(0);
            return 1;
        case IDM_LEVEL_1:
            StartAtLevel(1);
            return 1;
        case IDM_LEVEL_2:
            StartAtLevel(2);
            return 1;
        case IDM_LEVEL_3:
            StartAtLevel(3);
            return 1;
        case IDM_CHALLENGE:
            NoteGameLeaving();
            game.timedMode = timedChoice;
            game.PlaySound(WAVE_START);
            game.StartChallenge(1);
            NoteGameBegan();
            EnterGameScreen();
            return 1;
        case IDM_CONTINUE:
            ReturnToGame(GameTimers::Resume);
            return 1;
        case IDM_RESTART:
            NoteGameLeaving();
            game.StopTimers();
            game.OfferChallengeHighScore();
            game.PlaySound(WAVE_START);
            ReturnToGame(GameTimers::Restart, [] {
                game.NextGame(1);
                NoteGameBegan();
            });
            return 1;
        case IDM_END_GAME:
            // The game stays saved: a resume of it later is not counted again.
            NoteGameLeaving(true);
            game.StopTimers();
            game.OfferChallengeHighScore();
            ShowMenus();
            SwitchToMenu(mainMenu, 0, false);
            timedChoice = 0;
            ComposeFrame();
            return 1;
        case IDM_SOLUTION:
            NoteGameLeaving();
            game.StopTimers();
            ReturnToGame(GameTimers::Stopped, [] { game.GiveUp(1); });
            return 1;
        case IDM_RELOAD:
            if (game.Reload() == 0) {
                // Nothing to resume: the menu stays as it is, and only the refusal is heard.
                game.PlaySound(WAVE_REFUSED);
                return 1;
            }
            NoteGameResumed();
            game.PlaySound(WAVE_START);
            currentMenu->Hide(1);
            ShowGameScreen(GameTimers::Restart);
            return 1;
        case IDM_HIGHSCORES:
            AroundDialog([] { game.ShowHighScores(); });
            return 1;
        case IDM_NEW_HIGHSCORE:
            if (inGame != 0) {
                game.StopTimers();
            }
            AroundDialog([] { game.OfferHighScore(); });
            if (inGame != 0) {
                // Only the bonus of the finished game can start again here.
                game.StartTimers(1);
            }
            return 1;
        case IDM_HELP:
            AroundDialog([] { ShowHelpDialog(); });
            return 1;
        case IDM_CREDITS:
            AroundDialog([] { ShowAboutDialog(mainWindow); });
            return 1;
        case IDM_NEW_CYCLE:
            // Sent from inside the timer tick that ended the cycle: the old code is shown for the
            // pause, during which nothing else runs; the tick's own frame then shows the new,
            // hidden code.
            ComposeFrame();
            Sleep(NEW_CYCLE_PAUSE_MS);
            game.NewCycle();
            NoteGameSettled();
            return 1;
        default:
            return 0;
    }
}
