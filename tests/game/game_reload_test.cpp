// Resuming the saved game in a later run of the program, and the stores it must refuse.
#include <gtest/gtest.h>

#include <functional>

#include "game_test_fixture.h"

namespace gameTest {
namespace {

class GameReloadTest : public GameFixture {
protected:
    Colours Code() const {
        Colours code;
        for (int32_t slot = 0; slot < 4; ++slot) {
            code.push_back(game->hiddenCode->GetSlot(slot)->colourIndex);
        }
        return code;
    }
    Colours RowColours(int32_t row) const {
        Colours colours;
        for (int32_t slot = 0; slot < 4; ++slot) {
            const PegType* peg = game->guessBoard->rows[row].GetSlot(slot);
            colours.push_back(peg != nullptr ? peg->colourIndex : -1);
        }
        return colours;
    }
    std::pair<int32_t, int32_t> Cell(int32_t cell) const {
        return {game->feedbackBoard->cells[cell].blacks, game->feedbackBoard->cells[cell].whites};
    }
};

TEST_F(GameReloadTest, ThreeWrongRowsComeBackWithTheirKeyPegsAndPlayGoesOnInRowFour) {
    StartLevel(2, {7, 0, 6, 1});
    Play({0, 1, 2, 3});
    Play({7, 6, 1, 0});
    Play({7, 0, 6, 2});
    PlaceAt(0, 4);  // not stored: the row in play is not part of the saved game
    game->MarkSelectedColour(MARK_CROSS);
    game->StopTimers();

    Restart();
    ASSERT_EQ(game->HasSavedGame(), 1);
    ASSERT_EQ(game->Reload(), 1);
    Mark();
    game->StartTimers(1);

    EXPECT_EQ(Code(), (Colours{7, 0, 6, 1}));
    EXPECT_EQ(RowColours(0), (Colours{0, 1, 2, 3}));
    EXPECT_EQ(RowColours(1), (Colours{7, 6, 1, 0}));
    EXPECT_EQ(RowColours(2), (Colours{7, 0, 6, 2}));
    EXPECT_EQ(RowColours(3), (Colours{-1, -1, -1, -1}));
    EXPECT_EQ(Cell(0), std::make_pair(0, 2));
    EXPECT_EQ(Cell(1), std::make_pair(1, 3));
    EXPECT_EQ(Cell(2), std::make_pair(3, 0));
    EXPECT_EQ(Cell(3), std::make_pair(0, 0));
    EXPECT_EQ(game->guessBoard->currentRow, 3);
    EXPECT_EQ(game->feedbackBoard->currentCell, 3);
    EXPECT_EQ(game->slotCursor->index, 0);
    EXPECT_EQ(game->slotCursor->y, 146 - 1);
    EXPECT_EQ(game->levelPips->value, 2);
    EXPECT_EQ(game->colourCount, 8);
    EXPECT_EQ(game->finished, 0);
    EXPECT_EQ(game->timedMode, 0);
    EXPECT_EQ(game->scoreBoard->credit, 2000 - 3 * 200);
    EXPECT_EQ(game->scoreBoard->bonus, 0);
    EXPECT_EQ(game->palette->marks[0], MARK_NONE);
    // No bonus to count down, and an untimed game has no cycle: no timer at all.
    EXPECT_TRUE(Events().empty());

    // Reloading writes nothing; the next wrong row is stored in its place.
    Play({7, 0, 2, 6});
    EXPECT_EQ(Row(3), "HACG");
    EXPECT_EQ(Number(u"Credit"), 2000u - 4 * 200);
}

TEST_F(GameReloadTest, AGameLeftBeforeItsFirstRowResumesOnAnEmptyBoard) {
    StartLevel(3, {2, 2, 5, 0});
    Restart();
    ASSERT_EQ(game->Reload(), 1);
    EXPECT_EQ(Code(), (Colours{2, 2, 5, 0}));
    EXPECT_EQ(game->doubles, 1);
    EXPECT_EQ(game->guessBoard->currentRow, 0);
    EXPECT_EQ(RowColours(0), (Colours{-1, -1, -1, -1}));
    EXPECT_EQ(game->slotCursor->y, 196 - 1);
    EXPECT_EQ(game->scoreBoard->credit, 4000);
}

TEST_F(GameReloadTest, ATimedGameResumesWithItsChangedCodeAndANewCycle) {
    StartLevel(0, {0, 1, 2, 3}, true);
    Play({3, 2, 1, 0});
    Play({5, 4, 1, 0});
    ScriptCode({5, 4, 3, 2});
    for (int32_t tick = 0; tick < 40; ++tick) {
        game->OnCrazyTick();  // 37 end the cycle, three more count in the new one
    }
    ASSERT_EQ(game->crazyTicks, 3);
    game->StopTimers();

    Restart();
    ASSERT_EQ(game->Reload(), 1);
    Mark();
    game->StartTimers(1);
    EXPECT_EQ(game->timedMode, 1);
    EXPECT_EQ(Code(), (Colours{5, 4, 3, 2}));
    EXPECT_EQ(Cell(0), std::make_pair(0, 2));
    EXPECT_EQ(Cell(1), std::make_pair(2, 0));
    EXPECT_EQ(game->crazyTicks, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"timer set 60010 3243"}));
}

TEST_F(GameReloadTest, TheResumedModeIsTheModeTheGameWasStartedIn) {
    StartLevel(0, {0, 1, 2, 3}, false);
    StartLevel(0, {0, 1, 2, 3}, true);
    Restart();
    ASSERT_EQ(game->Reload(), 1);
    EXPECT_EQ(game->timedMode, 1);
    StartLevel(0, {0, 1, 2, 3}, false);
    Restart();
    game->timedMode = 1;
    ASSERT_EQ(game->Reload(), 1);
    EXPECT_EQ(game->timedMode, 0);
}

TEST_F(GameReloadTest, AFinishedGameCannotBeResumed) {
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"won",
         [this] {
             Play({0, 1, 2, 3});
         }},
        {"lost on the tenth row",
         [this] {
             for (int32_t row = 1; row < 10; ++row) {
                 Play({0, 1, 4, 5});
             }
         }},
        {"given up", [this] { game->GiveUp(1); }},
    };
    for (const auto& [name, ending] : endings) {
        StartLevel(0, {0, 1, 2, 3});
        Play({1, 0, 3, 2});
        ending();
        ASSERT_EQ(game->finished, 1) << name;
        TakePosted();
        Restart();
        EXPECT_EQ(game->HasSavedGame(), 0) << name;
        EXPECT_EQ(game->Reload(), 0) << name;
    }
}

// Stores the game never leaves behind. Reload refuses them before it touches anything, so the
// board, the numbers and the mode stay as they were.
TEST_F(GameReloadTest, AStoreThatCannotGoOnIsRefusedWithNothingChanged) {
    struct Damage {
        const char* name;
        std::function<void()> apply;
        int32_t offered;  // whether the title menu still offers it
    };
    const std::vector<Damage> stores = {
        // A game whose ten rows are all played cannot go on, though "Level" still offers it.
        {"ten rows played",
         [this] {
             for (int32_t row = 0; row < 10; ++row) {
                 const std::u16string name = u"L" + std::u16string(1, static_cast<char16_t>(u'0' + row));
                 SetText(name.c_str(), "BADC");
             }
         },
         1},
        {"no code", [this] { SetText(u"LS", ""); }, 1},
        {"a code too long", [this] { SetText(u"LS", "ABCDEFGH"); }, 1},
    };
    for (const auto& [name, damage, offered] : stores) {
        StartLevel(1, {0, 1, 2, 3});
        Play({1, 0, 3, 2});
        game->StopTimers();
        damage();
        Restart();
        // A challenge played in this run (it writes nothing), then left for the menu.
        ScriptCode({7, 6, 5, 4}, 8);
        game->timedMode = 1;
        game->NewGameAtLevel(2, 0, 1);
        game->StartTimers(1);
        Play({0, 1, 2, 3});
        game->StopTimers();
        const Colours code = Code();
        const Colours row0 = RowColours(0);
        Mark();

        EXPECT_EQ(game->HasSavedGame(), offered) << name;
        EXPECT_EQ(game->Reload(), 0) << name;
        EXPECT_EQ(game->levelPips->value, 2) << name;
        EXPECT_EQ(game->colourCount, 8) << name;
        EXPECT_EQ(game->timedMode, 1) << name;
        EXPECT_EQ(game->challenge, 1) << name;
        EXPECT_EQ(game->guessBoard->currentRow, 1) << name;
        EXPECT_EQ(RowColours(0), row0) << name;
        EXPECT_EQ(Code(), code) << name;
        EXPECT_EQ(game->scoreBoard->credit, 1800) << name;
        EXPECT_TRUE(Events().empty()) << name;
    }
}

TEST_F(GameReloadTest, WithoutARegistryKeyNothingIsSavedOrResumed) {
    game->Shutdown();  // closes the key: every later write and read fails
    StartLevel(0, {0, 1, 2, 3});
    Play({1, 0, 3, 2});
    EXPECT_EQ(game->HasSavedGame(), 0);
    EXPECT_EQ(game->Reload(), 0);
    EXPECT_EQ(Text(u"LS"), std::nullopt);
}

}  // namespace
}  // namespace gameTest
