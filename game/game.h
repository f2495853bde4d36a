// The game controller: the one object that plays whole games. It owns every board part, the
// scoreboard and the high-score table, holds the rules of the game in progress, drives the two
// window timers and the timed mode, plays the sound effects and writes the saved game to the
// registry as the game goes. The shell forwards keys, commands and timer ticks to it and asks it
// to draw itself into the back buffer for every frame; it never presents a frame itself.
#pragma once

#include <cstdint>

#include "platform/types.h"

class ColourSet;
class FeedbackBoard;
class GuessBoard;
class HiddenCode;
class HighScoreTable;
class LevelPips;
class ListCursor;
class Palette;
class ScoreBoard;
class SlotCursor;
class Surface;
struct Sprite;

// The timed mode's cycle: the code changes on the last tick, the three before it warn.
constexpr int32_t CRAZY_PERIOD_MS = 3243;
constexpr int32_t CRAZY_CYCLE_TICKS = 37;
constexpr int32_t CRAZY_WARNING_TICK = 34;

// The registry key of the saved game, under HKEY_CURRENT_USER.
constexpr const WCHAR* GAME_REGISTRY_PATH = u"Software\\Brenholt\\Colvanta";

class Game {
public:
    // Creates the board parts that need no resources; Setup does the rest.
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    // Takes over every part and field of `other` and hands it this game's in exchange, which its
    // destructor then frees: `game = Game()` makes a game fresh again, as constructed. A field
    // added below is added to the exchange too.
    Game& operator=(Game&& other) noexcept;

    // Builds the parts that need resources (sprites in surface's pixel form), opens the registry
    // key and reads the high-score file. instance is the program's module: it also serves the
    // sounds and the high-score dialogs.
    void Setup(HWND mainWindow, HINSTANCE moduleInstance, const Surface& surface, ColourSet* colours);
    // Closes the registry key and stops both timers (at WM_CLOSE). Safe to call twice.
    void Shutdown();

    // Starting games.
    void NewGame(int32_t colours, int32_t pegs, int32_t allowDoubles, int32_t level, int32_t resume,
                 int32_t challengeMode);
    void NewGameAtLevel(int32_t level, int32_t resume, int32_t challengeMode);
    void StartChallenge(int32_t fromLevelZero);
    void NextGame(int32_t restart);

    // Play.
    void PlaceSelectedColour();
    void SubmitRow();
    void GiveUp(int32_t playLostSound);
    void FinishGame(int32_t playLostSound);
    void MarkSelectedColour(int32_t mark);
    void MoveSlotLeft();
    void MoveSlotRight();
    void MovePaletteUp();
    void MovePaletteDown();

    // Drawing and sound.
    void Draw(Surface& surface);
    // The row (0 the first try) whose guess or key pegs lie under a screen point, or -1: where a
    // pointer is on the boards, as Palette::ColourAt and SlotCursor::SlotAt tell it elsewhere.
    int32_t BoardsAt(int32_t x, int32_t y) const;
    void PlaySound(int32_t id);

    // Timers and the timed mode.
    void StartTimers(int32_t resetTicks);
    void StopTimers();
    int32_t OnBonusTick();
    int32_t OnCrazyTick();
    int32_t NewCycle();
    void DrawTimerBar(Surface& surface);

    // Saved game and the high-score hooks.
    int32_t SaveTimedMode(HKEY key);
    void LoadTimedMode(HKEY key);
    int32_t HasSavedGame();
    int32_t Reload();
    void OfferHighScore();
    void OfferChallengeHighScore();
    void ShowHighScores();

    ScoreBoard* scoreBoard = nullptr;
    HighScoreTable* highScores = nullptr;
    ListCursor* paletteCursor = nullptr;
    SlotCursor* slotCursor = nullptr;
    Palette* palette = nullptr;
    GuessBoard* guessBoard = nullptr;
    FeedbackBoard* feedbackBoard = nullptr;
    HiddenCode* hiddenCode = nullptr;
    uint16_t timerBarColour = 0;
    Sprite* cursorSprite = nullptr;
    Sprite* slotCursorSprite = nullptr;
    Sprite* feedbackSprite = nullptr;
    Sprite* coverSprite = nullptr;
    ColourSet* colourSet = nullptr;  // not owned
    LevelPips* levelPips = nullptr;
    LevelPips* crazyLamp = nullptr;
    int32_t pegCount = 4;
    int32_t colourCount = 6;
    int32_t doubles = 0;
    int32_t finished = 0;
    HKEY registryKey = nullptr;
    int32_t timedMode = 0;
    UINT_PTR crazyTimer = 0;
    int32_t crazyTicks = 0;
    HWND window = nullptr;
    int32_t soundOn = 1;
    int32_t challenge = 0;
    HINSTANCE instance = nullptr;  // the program's module, given to Setup

private:
    // True when all ten stored row values hold letters: a game that cannot go on.
    int32_t StoredRowsFull();
    // Scores guess row i against the hidden code into feedback cell i.
    void ScoreRowInto(int32_t row, int32_t* blacks, int32_t* whites);
};
