// The challenge token over arbitrary text, as a command line or an address hands it over. A token
// that is read names a game in range, and writing that game gives a token that reads back as the
// same game; nothing else is read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/challenge_token.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "challenge token: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ChallengeGame game;
    game.level = -7;
    if (!ChallengeToken::Decode(text, game)) {
        if (game.level != -7) {
            Fail("a refused token changed the game");
        }
        return 0;
    }
    if (size != ChallengeToken::LETTERS && size != ChallengeToken::LETTERS + 1) {
        Fail("a token of another length was read");
    }
    if (game.level < 0 || game.level > ChallengeGame::MAX_LEVEL || (game.timed != 0 && game.timed != 1)) {
        Fail("a game out of range was read");
    }
    for (uint8_t colour : game.code) {
        if (colour > ChallengeGame::MAX_COLOUR) {
            Fail("a colour out of range was read");
        }
    }
    const std::string again = ChallengeToken::Encode(game);
    ChallengeGame back;
    if (again.size() != ChallengeToken::LETTERS || !ChallengeToken::Decode(again, back) || back.level != game.level ||
        back.timed != game.timed || back.code != game.code) {
        Fail("the game read does not come back from its own token");
    }
    return 0;
}
