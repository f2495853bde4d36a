// Handing scores to the high-score table: the paths on which no entry dialog may open.
#include <gtest/gtest.h>

#include "game_test_fixture.h"
#include "store/high_score_table.h"

namespace gameTest {
namespace {

class GameHighScoreTest : public GameFixture {
protected:
    // A full table in the high-score file, its lowest entry `lowest`; read by the next run.
    void FullTable(int32_t lowest) {
        HighScoreEntry entries[HIGH_SCORE_ENTRIES];
        ASSERT_EQ(game->highScores->Load(entries, -1), 0);
        for (int32_t i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
            entries[i] = HighScoreEntry{u"Tester", lowest + 100 * (HIGH_SCORE_ENTRIES - 1 - i), 1};
        }
        game->highScores->entries = entries;
        ASSERT_EQ(game->highScores->Save(), 1);
        game->highScores->entries = nullptr;
        Restart();
        ASSERT_EQ(game->highScores->lowest, lowest);
    }

    bool DialogOpened() {
        for (const std::string& event : Events()) {
            if (event.rfind("dialog ", 0) == 0) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GameHighScoreTest, NoScoreAndNoWinnerOpenNoDialog) {
    // An empty table takes any score but 0.
    game->scoreBoard->score = 0;
    Mark();
    game->OfferHighScore();
    EXPECT_FALSE(DialogOpened());

    FullTable(1200);
    for (const int32_t score : {0, 1000, 1200}) {
        game->scoreBoard->score = score;
        Mark();
        game->OfferHighScore();
        EXPECT_FALSE(DialogOpened()) << score;
    }
}

TEST_F(GameHighScoreTest, OnlyAChallengeOffersItsScoreWhenItEnds) {
    StartLevel(0, {0, 1, 2, 3});
    Play({0, 1, 2, 3});
    ASSERT_EQ(game->scoreBoard->score, 600);
    EXPECT_EQ(TakePosted(), (std::vector<UINT>{IDM_NEW_HIGHSCORE})) << "a single game offers it at once";
    Mark();
    game->OfferChallengeHighScore();
    EXPECT_FALSE(DialogOpened());

    // A won game whose score does not enter a full table posts nothing.
    FullTable(5000);
    StartLevel(0, {0, 1, 2, 3});
    Play({0, 1, 2, 3});
    EXPECT_TRUE(TakePosted().empty());
}

}  // namespace
}  // namespace gameTest
