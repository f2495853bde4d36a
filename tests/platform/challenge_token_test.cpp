// The challenge token: every game comes back from its letters, and a token that was mistyped,
// cut or lengthened is refused.
#include "platform/challenge_token.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// 32 symbols: the digits and the capitals without I, L, O and U, which is why a text built from
// just those four letters belongs among the refused ones below.
const std::string ALPHABET = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Checks no range, so a test can also build games that Encode has to refuse.
ChallengeGame Game(int32_t level, int32_t timed, std::array<uint8_t, 4> code) {
    ChallengeGame game;
    game.level = level;
    game.timed = timed;
    game.code = code;
    return game;
}

// The set outlives all three loops, so a token repeated under another level or timed value is
// caught too.
TEST(ChallengeTokenTest, EveryGameComesBackAndNoTwoShareAToken) {
    std::set<std::string> seen;
    for (int32_t level = 0; level <= ChallengeGame::MAX_LEVEL; ++level) {
        for (int32_t timed = 0; timed <= 1; ++timed) {
            // Each n packs one code, three bits per entry with the first entry lowest: n = 1234
            // gives {2, 2, 3, 2}. The last entry needs no mask, as n stays below 4096 and n >> 9
            // is at most 7.
            for (int32_t n = 0; n < 8 * 8 * 8 * 8; ++n) {
                const ChallengeGame game = Game(level, timed,
                                                {static_cast<uint8_t>(n & 7), static_cast<uint8_t>((n >> 3) & 7),
                                                 static_cast<uint8_t>((n >> 6) & 7), static_cast<uint8_t>(n >> 9)});
                const std::string token = ChallengeToken::Encode(game);
                ASSERT_EQ(token.size(), ChallengeToken::LETTERS);
                ChallengeGame back;
                // An assertion that stops the test, because the comparisons after it mean nothing
                // if back was not filled.
                ASSERT_TRUE(ChallengeToken::Decode(token, back)) << token;
                EXPECT_EQ(back.level, level);
                EXPECT_EQ(back.timed, timed);
                EXPECT_EQ(back.code, game.code);
                EXPECT_TRUE(seen.insert(token).second) << token;
            }
        }
    }
}

TEST(ChallengeTokenTest, ReadsEitherCaseAndADashBetweenTheHalves) {
    const ChallengeGame game = Game(3, 1, {5, 5, 0, 2});
    const std::string token = ChallengeToken::Encode(game);
    std::string lower;
    for (char c : token) {
        // Digits pass through unchanged; the cast is needed because the arithmetic yields an int.
        lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    for (const std::string& written : {lower, token.substr(0, 4) + "-" + token.substr(4)}) {
        ChallengeGame back;
        ASSERT_TRUE(ChallengeToken::Decode(written, back)) << written;
        EXPECT_EQ(back.code, game.code);
        EXPECT_EQ(back.level, 3);
        EXPECT_EQ(back.timed, 1);
    }
}

TEST(ChallengeTokenTest, RefusesDamagedTokensAndLeavesTheGameAsItWas) {
    const std::string token = ChallengeToken::Encode(Game(1, 0, {6, 0, 3, 2}));
    std::vector<std::string> damaged = {
        "",
        token.substr(0, 7),
        token + "0",
        token.substr(0, 4) + "--" + token.substr(4),
        token.substr(0, 3) + "-" + token.substr(3),
        "ABCDEFG!",
        "ILOUILOU",
        token.substr(0, 7) + " ",
    };
    // Every letter changed into every other, and every two neighbours swapped.
    for (size_t at = 0; at < token.size(); ++at) {
        for (char other : ALPHABET) {
            // Putting the same letter back would give the valid token, which Decode accepts.
            if (other != token[at]) {
                std::string changed = token;
                changed[at] = other;
                damaged.push_back(changed);
            }
        }
        // Swapping two equal neighbours changes nothing, so that pair is left out for the same
        // reason.
        if (at + 1 < token.size() && token[at] != token[at + 1]) {
            std::string swapped = token;
            std::swap(swapped[at], swapped[at + 1]);
            damaged.push_back(swapped);
        }
    }
    for (const std::string& text : damaged) {
        // Made afresh for each text, with a level and code unlike those in the token (1 and {6, 0,
        // 3, 2}), so values written before a refusal show up.
        ChallengeGame game = Game(2, 1, {1, 2, 3, 4});
        EXPECT_FALSE(ChallengeToken::Decode(text, game)) << "'" << text << "'";
        EXPECT_EQ(game.level, 2);
        EXPECT_EQ(game.code, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    }
}

// Each game breaks one limit, so a refusal has a single cause. The 8 in the last one needs a
// fourth bit: cut to three it would become 0, the same as {0, 1, 2, 0}.
TEST(ChallengeTokenTest, GivesNoTokenForAGameOutOfRange) {
    EXPECT_EQ(ChallengeToken::Encode(Game(4, 0, {0, 1, 2, 3})), "");
    EXPECT_EQ(ChallengeToken::Encode(Game(-1, 0, {0, 1, 2, 3})), "");
    EXPECT_EQ(ChallengeToken::Encode(Game(0, 2, {0, 1, 2, 3})), "");
    EXPECT_EQ(ChallengeToken::Encode(Game(0, 0, {0, 1, 2, 8})), "");
}

}  // namespace
