// The challenge: the score carried from game to game, the level rising with it and never falling,
// the one-frame banners, starting again from level 0, and a store the challenge leaves alone.
#include <gtest/gtest.h>

#include "game/level_pips.h"
#include "game_test_fixture.h"
#include "gfx/blit.h"

namespace gameTest {
namespace {

class GameChallengeTest : public GameFixture {
protected:
    // Wins the current game on its first row; the next code is scripted for the next game.
    void WinFirstRow(const Colours& code, const Colours& nextCode, int32_t nextColours) {
        Play(code);
        ASSERT_EQ(game->finished, 1);
        ScriptCode(nextCode, nextColours, false);
    }

    // True when the banner rectangle of this frame shows exactly the sprite, keyed.
    bool ShowsBanner(const Sprite* banner) {
        Compose();
        Surface reference;
        reference.AllocateBuffer();
        for (int32_t i = 0; i < reference.PixelCount(); ++i) {
            reference.block[i] = 0;
        }
        BlitKeyed(reference, 45, 120, 86, 14, banner, nativeKeyColour, 0, 0);
        int32_t drawn = 0;
        for (int32_t y = 120; y < 134; ++y) {
            for (int32_t x = 45; x < 131; ++x) {
                const uint16_t wanted = reference.origin[x * reference.xStep + y * reference.yStep];
                if (Pixel(x, y) != wanted) {
                    return false;
                }
                drawn += wanted != 0 ? 1 : 0;
            }
        }
        return drawn > 0;
    }

    struct Stored {
        std::vector<std::string> rows;
        std::optional<std::string> code;
        std::optional<DWORD> level, timed, score, credit;
        bool operator==(const Stored&) const = default;
    };
    Stored Store() const {
        return Stored{Rows(),           Text(u"LS"),      Number(u"Level"), Number(u"Crazy Level"),
                      Number(u"Score"), Number(u"Credit")};
    }
};

TEST_F(GameChallengeTest, TheScoreCarriesOverAndEarnsLevelsThatNeverFall) {
    ScriptCode({0, 1, 2, 3});
    game->StartChallenge(1);
    for (int32_t won = 1; won <= 6; ++won) {
        EXPECT_EQ(game->levelPips->value, 0);
        if (won < 6) {
            WinFirstRow({0, 1, 2, 3}, {0, 1, 2, 3}, 6);
            EXPECT_FALSE(ShowsBanner(game->scoreBoard->levelUpSprite));
        } else {
            WinFirstRow({0, 1, 2, 3}, {6, 5, 4, 3}, 7);
        }
        EXPECT_EQ(game->scoreBoard->score, 600 * won);
        EXPECT_TRUE(TakePosted().empty()) << "a challenge offers its score only at its end";
        if (won < 6) {
            game->NextGame(0);
        }
    }
    // The sixth win reaches 3600: the level-up banner shows on that one frame.
    EXPECT_TRUE(ShowsBanner(game->scoreBoard->levelUpSprite));
    EXPECT_FALSE(ShowsBanner(game->scoreBoard->levelUpSprite));
    game->NextGame(0);
    EXPECT_EQ(game->levelPips->value, 1);
    EXPECT_EQ(game->colourCount, 7);
    EXPECT_EQ(game->scoreBoard->score, 3600);

    // Given up, the score falls below what level 1 needs, but the challenge stays at level 1.
    game->GiveUp(1);
    EXPECT_EQ(game->scoreBoard->score, 3400);
    game->NextGame(0);
    EXPECT_EQ(game->scoreBoard->score, 3400) << "the next game after a finished one charges nothing";
    EXPECT_EQ(game->levelPips->value, 1);
}

TEST_F(GameChallengeTest, ALevelTwoChallengeUnderItsScoreGoesOnAtLevelTwo) {
    game->NewGameAtLevel(2, 0, 1);
    game->scoreBoard->score = 1000;
    WinFirstRow(Colours{game->hiddenCode->GetSlot(0)->colourIndex, game->hiddenCode->GetSlot(1)->colourIndex,
                        game->hiddenCode->GetSlot(2)->colourIndex, game->hiddenCode->GetSlot(3)->colourIndex},
                {7, 6, 5, 4}, 8);
    game->NextGame(0);
    EXPECT_EQ(game->levelPips->value, 2);
    EXPECT_EQ(game->colourCount, 8);
    EXPECT_EQ(game->scoreBoard->score, 1000 + 400 + 2000);
}

TEST_F(GameChallengeTest, AScoreBroughtToZeroShowsGameOverAndStartsAgainFromLevelZero) {
    // Given up with nothing scored.
    game->StartChallenge(1);
    Mark();
    game->GiveUp(1);
    EXPECT_EQ(Sounds(), (std::vector<int>{WAVE_LOST}));
    EXPECT_TRUE(ShowsBanner(game->scoreBoard->gameOverSprite));
    EXPECT_FALSE(ShowsBanner(game->scoreBoard->gameOverSprite));
    game->NextGame(0);
    EXPECT_EQ(game->levelPips->value, 0);
    EXPECT_EQ(game->scoreBoard->score, 0);

    // Lost on the tenth row with less than the penalty left.
    ScriptCode({0, 1, 2, 3});
    game->NextGame(0);
    game->scoreBoard->score = 150;
    for (int32_t row = 0; row < 10; ++row) {
        Play({0, 1, 4, 5});
    }
    EXPECT_EQ(game->finished, 1);
    EXPECT_EQ(game->scoreBoard->score, 0);
    EXPECT_TRUE(ShowsBanner(game->scoreBoard->gameOverSprite));

    // Abandoned in play: the banner is raised, but the new game clears it before a frame shows it.
    game->NextGame(0);
    game->NextGame(0);
    EXPECT_FALSE(ShowsBanner(game->scoreBoard->gameOverSprite));
    EXPECT_EQ(game->scoreBoard->score, 0);
}

TEST_F(GameChallengeTest, RestartingAChallengeStartsItAtLevelZeroWithNoScore) {
    game->NewGameAtLevel(1, 0, 1);
    game->scoreBoard->score = 5000;
    game->NextGame(1);
    EXPECT_EQ(game->challenge, 1);
    EXPECT_EQ(game->levelPips->value, 0);
    EXPECT_EQ(game->colourCount, 6);
    EXPECT_EQ(game->scoreBoard->score, 0);
}

TEST_F(GameChallengeTest, AChallengeLeavesTheSavedGameAsItWasAndResumable) {
    StartLevel(1, {6, 5, 4, 3});
    Play({0, 1, 2, 3});
    game->StopTimers();
    const Stored before = Store();

    ScriptCode({0, 1, 2, 3});
    game->timedMode = 1;
    game->StartChallenge(1);
    game->StartTimers(1);
    Play({0, 1, 4, 5});
    for (int32_t tick = 0; tick < 37; ++tick) {
        game->OnCrazyTick();
    }
    WinFirstRow(Colours{game->hiddenCode->GetSlot(0)->colourIndex, game->hiddenCode->GetSlot(1)->colourIndex,
                        game->hiddenCode->GetSlot(2)->colourIndex, game->hiddenCode->GetSlot(3)->colourIndex},
                {0, 1, 2, 3}, 6);
    game->NextGame(0);
    for (int32_t row = 0; row < 10; ++row) {
        Play({0, 1, 4, 5});
    }
    game->NextGame(0);
    game->GiveUp(1);
    EXPECT_EQ(Store(), before);

    Restart();
    ASSERT_EQ(game->HasSavedGame(), 1);
    ASSERT_EQ(game->Reload(), 1);
    EXPECT_EQ(game->challenge, 0);
    EXPECT_EQ(game->levelPips->value, 1);
    EXPECT_EQ(game->guessBoard->currentRow, 1);
    EXPECT_EQ(game->hiddenCode->GetSlot(0)->colourIndex, 6);
}

}  // namespace
}  // namespace gameTest
