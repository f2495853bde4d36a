// The game kept in the registry and resumed from it (its values: game/stored_values.h), and handing
// finished scores to the high-score table.
#include "game/feedback_board.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/level_pips.h"
#include "game/score_board.h"
#include "game/slot_cursor.h"
#include "game/stored_values.h"
#include "store/high_score_table.h"

int32_t Game::SaveTimedMode(HKEY key) {
    return storedValues::WriteNumber(key, storedValues::TIMED_MODE, timedMode != 0 ? 1 : 0);
}

void Game::LoadTimedMode(HKEY key) {
    timedMode = 0;
    DWORD value = 0;
    if (storedValues::ReadNumber(key, storedValues::TIMED_MODE, value) && value == 1) {
        timedMode = 1;
    }
}

int32_t Game::StoredRowsFull() {
    // The game never leaves a store whose ten row values all hold a row: a wrong tenth row ends
    // the game. Such a store is a game that is over, not one to go on with.
    CodeRow scratch;
    for (int32_t row = 0; row < GUESS_ROWS; ++row) {
        WCHAR name[storedValues::ROW_NAME_CHARS];
        storedValues::RowName(name, row);
        if (scratch.ReadLetters(registryKey, name, *colourSet) == 0) {
            return 0;
        }
    }
    return 1;
}

// Only "Level" is looked at: the title menu offers any stored game, and Reload refuses with its
// refusal sound the stored games that cannot go on (ten rows played, no code).
int32_t Game::HasSavedGame() {
    return levelPips->LoadLevel(registryKey, false) != 0 ? 1 : 0;
}

int32_t Game::Reload() {
    // Everything that can refuse the stored game without touching the board is checked first, so
    // a refused reload changes nothing the player can see.
    CodeRow storedCode;
    if (levelPips->LoadLevel(registryKey, false) == 0 ||
        storedCode.ReadLetters(registryKey, storedValues::CODE.name, *colourSet) == 0 || StoredRowsFull() != 0) {
        return 0;
    }
    levelPips->LoadLevel(registryKey, true);
    NewGameAtLevel(levelPips->value, 1, 0);
    hiddenCode->ReadLetters(registryKey, storedValues::CODE.name, *colourSet);
    const int32_t last = guessBoard->LoadRows(registryKey, *colourSet);
    if (last >= GUESS_ROWS - 1) {
        // No row would be left to play in; the check above keeps this from happening.
        return 0;
    }
    // The feedback is not stored: every stored row is scored again against the stored code.
    for (int32_t row = 0; row <= last; ++row) {
        int32_t blacks = 0;
        int32_t whites = 0;
        ScoreRowInto(row, &blacks, &whites);
    }
    guessBoard->SetCurrentRow(last + 1);
    feedbackBoard->SetCurrentCell(last + 1);
    slotCursor->ResetToRow(GUESS_ROW_Y[last + 1] - 1);
    LoadTimedMode(registryKey);
    // Missing values leave 0; the time bonus is never stored, so a resumed game has none.
    scoreBoard->LoadScore(registryKey);
    return 1;
}

void Game::OfferHighScore() {
    if (highScores->Qualifies(scoreBoard->score)) {
        highScores->EnterScore(instance, window, scoreBoard->score);
    }
}

void Game::OfferChallengeHighScore() {
    // A challenge's score is offered when it is restarted or ended, never after a single game.
    if (challenge != 0) {
        OfferHighScore();
    }
}

void Game::ShowHighScores() {
    highScores->Show(instance, window);
}
