// A line of small balls showing a count: the level column (level + 1 pips going up the screen)
// and the timed-mode lamp (one pip).
#pragma once

#include <cstdint>

#include "platform/types.h"

class Surface;
struct Sprite;

// Highest level a game is played at; the stored "Level" value that means no game to resume.
constexpr int32_t MAX_LEVEL = 3;
constexpr int32_t LEVEL_NONE = 100;

struct LevelRules {
    int32_t colours;
    int32_t doubles;
};

// Every level plays four pegs and ten rows; only the colours and the doubles differ.
constexpr LevelRules LEVELS[MAX_LEVEL + 1] = {{6, 0}, {7, 0}, {8, 0}, {6, 1}};

class LevelPips {
public:
    LevelPips(int32_t x, int32_t y, int32_t step, int32_t vertical);

    void SetSprite(int32_t pipWidth, int32_t pipHeight, Sprite* pipSprite);
    void SetValue(int32_t newValue) { value = newValue; }
    // Pips 0 to value, each step further along y (vertical) or x; a negative value draws nothing.
    void Draw(Surface& surface) const;

    // Saved game (defined with the store).
    // "Level" = 100 when none (no game to resume), else value; 1 when written.
    int SaveLevel(HKEY key, bool none) const;
    // 1 when "Level" names a game to resume, and with apply its level becomes value.
    // 0 when it is missing or 100; a damaged value outside 0-3 resumes as level 0.
    int LoadLevel(HKEY key, bool apply);

    Sprite* sprite;  // not owned
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t step;
    int32_t value;
    int32_t vertical;
};
