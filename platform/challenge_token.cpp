#include "platform/challenge_token.h"

namespace {

// Forty bits: twenty of the game (level 2, timed 1, code 4 x 3, five that stay 0) and a check of
// twenty over them, then mixed by steps that can be undone so that every bit depends on all.
constexpr uint64_t BITS = 40;
constexpr uint64_t MASK = (uint64_t{1} << BITS) - 1;
constexpr uint64_t HALF = BITS / 2;
constexpr uint64_t HALF_MASK = (uint64_t{1} << HALF) - 1;
constexpr uint64_t MULTIPLIER = 0x9E3779B97FULL & MASK;  // odd

// The inverse of an odd number modulo 2^40, by Newton's steps (each doubles the bits that hold).
constexpr uint64_t Inverse(uint64_t odd) {
    uint64_t inverse = odd;
    for (int i = 0; i < 6; ++i) {
        inverse = (inverse * (2 - odd * inverse)) & MASK;
    }
    return inverse;
}
constexpr uint64_t MULTIPLIER_INVERSE = Inverse(MULTIPLIER);
static_assert(((MULTIPLIER * MULTIPLIER_INVERSE) & MASK) == 1, "the mixing can be undone");

// Letters and digits a reader cannot take for one another: no I, L, O or U.
constexpr char ALPHABET[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr uint64_t LETTER_BITS = 5;

uint64_t Check(uint64_t game) {
    // FNV-1a over the three bytes of the game, folded to twenty bits.
    uint64_t hash = 14695981039346656037ULL;
    for (int i = 0; i < 3; ++i) {
        hash = (hash ^ ((game >> (8 * i)) & 0xFF)) * 1099511628211ULL;
    }
    return (hash ^ (hash >> HALF) ^ (hash >> BITS)) & HALF_MASK;
}

uint64_t Mix(uint64_t value) {
    value = (value * MULTIPLIER) & MASK;
    value ^= value >> HALF;
    return (value * MULTIPLIER) & MASK;
}

uint64_t Unmix(uint64_t value) {
    value = (value * MULTIPLIER_INVERSE) & MASK;
    value ^= value >> HALF;
    return (value * MULTIPLIER_INVERSE) & MASK;
}

int LetterValue(char c) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    for (int i = 0; i < 32; ++i) {
        if (ALPHABET[i] == upper) {
            return i;
        }
    }
    return -1;
}

}  // namespace

std::string ChallengeToken::Encode(const ChallengeGame& game) {
    if (game.level < 0 || game.level > ChallengeGame::MAX_LEVEL || (game.timed != 0 && game.timed != 1)) {
        return std::string();
    }
    for (uint8_t colour : game.code) {
        if (colour > ChallengeGame::MAX_COLOUR) {
            return std::string();
        }
    }
    uint64_t bits = static_cast<uint64_t>(game.level) | (static_cast<uint64_t>(game.timed) << 2);
    for (size_t i = 0; i < game.code.size(); ++i) {
        bits |= static_cast<uint64_t>(game.code[i]) << (3 + 3 * i);
    }
    const uint64_t value = Mix(bits | (Check(bits) << HALF));
    std::string token;
    for (size_t i = 0; i < LETTERS; ++i) {
        token.push_back(ALPHABET[(value >> (LETTER_BITS * (LETTERS - 1 - i))) & 31]);
    }
    return token;
}

bool ChallengeToken::Decode(std::string_view token, ChallengeGame& game) {
    if (token.size() == LETTERS + 1 && token[LETTERS / 2] == '-') {
        std::string joined(token.substr(0, LETTERS / 2));
        joined += token.substr(LETTERS / 2 + 1);
        return Decode(joined, game);
    }
    if (token.size() != LETTERS) {
        return false;
    }
    uint64_t value = 0;
    for (char c : token) {
        const int letter = LetterValue(c);
        if (letter < 0) {
            return false;
        }
        value = (value << LETTER_BITS) | static_cast<uint64_t>(letter);
    }
    const uint64_t plain = Unmix(value);
    const uint64_t bits = plain & HALF_MASK;
    // The five spare bits must be 0 and the check must hold.
    if ((bits >> 15) != 0 || (plain >> HALF) != Check(bits)) {
        return false;
    }
    ChallengeGame read;
    read.level = static_cast<int32_t>(bits & 3);
    read.timed = static_cast<int32_t>((bits >> 2) & 1);
    for (size_t i = 0; i < read.code.size(); ++i) {
        read.code[i] = static_cast<uint8_t>((bits >> (3 + 3 * i)) & 7);
    }
    game = read;
    return true;
}
