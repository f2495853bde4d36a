// A game made fresh by assignment: what the shell's test runs rely on to start each run with the
// game as constructed. Every field must change hands, or one run's game reaches the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "game_test_fixture.h"

namespace gameTest {
namespace {

class GameFreshTest : public GameFixture {};

// One field of a game, read as a number; for the parts the constructor makes (their addresses
// differ from game to game), a value that play changes. pegCount is always 4: no case shows it.
struct Field {
    const char* name;
    intptr_t (*read)(const Game&);
};

template <typename T>
intptr_t Number(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<intptr_t>(value);
    } else {
        return static_cast<intptr_t>(value);
    }
}

#define FIELD(expression)                                               \
    {                                                                   \
#expression, [](const Game& g) { return Number(g.expression); } \
    }
const Field FIELDS[] = {
    FIELD(scoreBoard),
    FIELD(highScores),
    FIELD(paletteCursor),
    FIELD(slotCursor),
    FIELD(palette),
    FIELD(guessBoard->currentRow),
    FIELD(feedbackBoard->currentCell),
    FIELD(hiddenCode->revealed),
    FIELD(timerBarColour),
    FIELD(cursorSprite),
    FIELD(slotCursorSprite),
    FIELD(feedbackSprite),
    FIELD(coverSprite),
    FIELD(colourSet),
    FIELD(levelPips->value),
    FIELD(crazyLamp->sprite),
    FIELD(colourCount),
    FIELD(doubles),
    FIELD(finished),
    FIELD(registryKey),
    FIELD(timedMode),
    FIELD(crazyTimer),
    FIELD(crazyTicks),
    FIELD(window),
    FIELD(soundOn),
    FIELD(challenge),
    FIELD(instance),
};
#undef FIELD

TEST_F(GameFreshTest, AssignmentHandsOverEveryFieldAndLeavesTheGameAsConstructed) {
    // A set-up game in the middle of things: a timed level-2 game (8 colours) one row and one
    // tick in, its timer running; then the marks of an ended game, doubles, and the switches the shell
    // sets directly, turned from their first values.
    StartLevel(2, {0, 1, 2, 3}, true);
    Play({4, 5, 6, 7});
    game->OnCrazyTick();
    game->finished = 1;
    game->hiddenCode->SetRevealed(1);
    game->doubles = 1;
    game->soundOn = 0;
    game->challenge = 1;
    ASSERT_EQ(game->timedMode, 1);

    const Game constructed;
    intptr_t before[std::size(FIELDS)];
    for (size_t i = 0; i < std::size(FIELDS); ++i) {
        before[i] = FIELDS[i].read(*game);
        EXPECT_NE(before[i], FIELDS[i].read(constructed)) << FIELDS[i].name << ": the case does not show it";
    }

    // Both ways at once: the taken game holds everything the played one had, and the played one
    // is left as constructed. The taken game then ends as the shell ends one (its key closed,
    // its timers stopped) and frees the parts (the sanitizer build checks it).
    Game taken;
    taken = std::move(*game);
    for (size_t i = 0; i < std::size(FIELDS); ++i) {
        EXPECT_EQ(FIELDS[i].read(taken), before[i]) << FIELDS[i].name;
        EXPECT_EQ(FIELDS[i].read(*game), FIELDS[i].read(constructed)) << FIELDS[i].name;
    }
    taken.Shutdown();

    // The fresh game sets up and plays again as the first one did.
    game->Setup(window, Platform::ProgramInstance(), *backBuffer, &colourSet);
    StartLevel(0, {5, 4, 3, 2});
    Play({5, 4, 3, 2});
    EXPECT_EQ(game->finished, 1);
    EXPECT_EQ(game->colourCount, 6);
}

}  // namespace
}  // namespace gameTest
