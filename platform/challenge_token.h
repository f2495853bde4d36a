// A game to send a friend: its level, whether it is timed, and its code, as eight letters with a
// check, so that a token that was mistyped or cut is refused rather than played. The letters are
// scrambled: nothing in them shows the code to a reader. The command line and the page read a
// token before the game starts, so the check lives here; whether the level can draw the code is
// the game's to say.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ChallengeGame {
    static constexpr int32_t MAX_LEVEL = 3;
    static constexpr uint8_t MAX_COLOUR = 7;
    int32_t level = 0;              // 0-3
    int32_t timed = 0;              // 1 for the timed mode
    std::array<uint8_t, 4> code{};  // colour indexes 0-7, slot 0 first
};

class ChallengeToken {
public:
    static constexpr size_t LETTERS = 8;

    // The token of a game; empty for a level, mode or colour out of range.
    static std::string Encode(const ChallengeGame& game);
    // Reads a token (either case; one dash between the halves is allowed). False, with game
    // untouched, for anything that is not a whole token with its check.
    static bool Decode(std::string_view token, ChallengeGame& game);
};
