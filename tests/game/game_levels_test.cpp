// Starting a game at each level, and placing colours into the current row.
#include <gtest/gtest.h>

#include "game/peg_type.h"
#include "game_test_fixture.h"

namespace gameTest {
namespace {

struct LevelCase {
    int32_t level;
    int32_t colours;
    bool doubles;
    // The level the game settles on, shown by the pips and saved as "Level". It differs from the
    // requested level when that is out of range: 4 and -1 both give 0.
    int32_t storedLevel;
    DWORD credit;
    Colours code;  // uses the highest colours of the level, so a missing colour shows
};

class GameLevelTest : public GameFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(GameLevelTest, StartsWithTheLevelsColoursAndSavesTheFreshGame) {
    const LevelCase& c = GetParam();
    // Rows of an older game in the store must not survive a fresh game.
    for (int32_t row = 0; row < 10; ++row) {
        const std::u16string name = u"L" + std::u16string(1, static_cast<char16_t>(u'0' + row));
        SetText(name.c_str(), "ABCD");
    }
    // The code has to be scripted before the game starts, because starting is what takes it and
    // saves it under "LS".
    ScriptCode(c.code, c.colours, c.doubles);
    game->NewGameAtLevel(c.level, 0, 0);

    EXPECT_EQ(game->colourCount, c.colours);
    EXPECT_EQ(game->doubles, c.doubles ? 1 : 0);
    EXPECT_EQ(game->levelPips->value, c.storedLevel);
    EXPECT_EQ(game->palette->maxUses, c.doubles ? 2 : 1);
    EXPECT_EQ(game->paletteCursor->count, c.colours);

    EXPECT_EQ(Text(u"LS"), Letters(c.code));
    EXPECT_EQ(Number(u"Level"), static_cast<DWORD>(c.storedLevel));
    EXPECT_EQ(Number(u"Crazy Level"), 0u);
    EXPECT_EQ(Number(u"Score"), 0u);
    EXPECT_EQ(Number(u"Credit"), c.credit);
    EXPECT_EQ(Rows(), std::vector<std::string>(10, ""));

    // The palette column shows exactly the level's colours, each where its peg belongs.
    Compose();
    // The expected column is drawn on a blank surface of its own, so the comparison below covers
    // the background between pegs as well as the pegs.
    Surface reference;
    reference.AllocateBuffer();
    for (int32_t i = 0; i < reference.PixelCount(); ++i) {
        reference.block[i] = 0;
    }
    for (int32_t colour = 0; colour < c.colours; ++colour) {
        // Colour 0 is at the bottom and each further colour is 17 pixels higher: colour 5 at y 81,
        // colour 7 at y 47.
        colourSet.codePegs[colour]->Draw(reference, 144, 166 - 17 * colour);
    }
    int32_t differences = 0;
    int32_t drawn = 0;
    // The scan covers eight places, y 47 to 178, whatever the level. A seventh or eighth peg drawn
    // in a six-colour game therefore counts as a difference.
    for (int32_t y = 166 - 17 * 7; y < 166 + 13; ++y) {
        for (int32_t x = 144; x < 144 + 14; ++x) {
            const uint16_t wanted = reference.origin[x * reference.xStep + y * reference.yStep];
            differences += Pixel(x, y) != wanted ? 1 : 0;
            // Counting the expected pixels that are not blank keeps two empty columns from passing
            // as equal.
            drawn += wanted != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(drawn, 0);
}

// Uses the level's top colour, so that using it up also shows the palette cursor wrapping. At
// level 3 that is colour 5, which fills slots 0 and 1 before the cursor goes to 0; at level 2 it
// is colour 7, gone after one placement.
TEST_P(GameLevelTest, AColourGoesIntoARowAsOftenAsTheLevelAllows) {
    const LevelCase& c = GetParam();
    ScriptCode(c.code, c.colours, c.doubles);
    game->NewGameAtLevel(c.level, 0, 0);
    const int32_t colour = c.colours - 1;
    PlaceAt(0, colour);
    if (c.doubles) {
        // One use left: the cursor stays and the colour goes in a second time, then moves on.
        EXPECT_EQ(game->paletteCursor->index, colour);
        game->PlaceSelectedColour();
        EXPECT_EQ(CurrentRowColours(), (Colours{colour, colour, -1, -1}));
    } else {
        EXPECT_EQ(CurrentRowColours(), (Colours{colour, -1, -1, -1}));
    }
    // Used up: the cursor has moved on, upward and wrapping from the top colour to the bottom.
    EXPECT_EQ(game->paletteCursor->index, 0);
    EXPECT_EQ(game->palette->TakeColour(colour, false), nullptr);
}

// Level 3 goes back to six colours but allows doubles and has the highest credit. The last two
// cases ask for levels outside 0 to 3 and expect the values of level 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, GameLevelTest,
    ::testing::Values(LevelCase{0, 6, false, 0, 500, {5, 4, 3, 2}}, LevelCase{1, 7, false, 1, 1000, {6, 5, 4, 3}},
                      LevelCase{2, 8, false, 2, 2000, {7, 6, 5, 4}}, LevelCase{3, 6, true, 3, 4000, {5, 5, 4, 4}},
                      LevelCase{4, 6, false, 0, 500, {5, 4, 3, 2}}, LevelCase{-1, 6, false, 0, 500, {5, 4, 3, 2}}));

class GamePlacementTest : public GameFixture {};

// Placing a slot's own colour again depends on the rules. Without doubles blue is used up, so the
// slot is emptied, blue returns to the palette and both cursors stay. With doubles blue still has
// a use left, so it remains in the slot and the slot cursor moves on.
TEST_F(GamePlacementTest, ASlotsOwnColourEmptiesItWithoutDoublesAndStaysWithThem) {
    StartLevel(0, {0, 1, 2, 3});
    PlaceAt(0, 0);
    game->MoveSlotLeft();
    game->MovePaletteDown();  // back onto blue, which is used up
    ASSERT_EQ(game->paletteCursor->index, 0);
    game->PlaceSelectedColour();
    EXPECT_EQ(CurrentRowColours(), (Colours{-1, -1, -1, -1}));
    EXPECT_NE(game->palette->TakeColour(0, false), nullptr);
    EXPECT_EQ(game->slotCursor->index, 0);
    EXPECT_EQ(game->paletteCursor->index, 0);

    StartLevel(3, {0, 0, 1, 1});
    PlaceAt(0, 0);
    // No palette move is needed here: with one use left, the palette cursor has stayed on blue.
    game->MoveSlotLeft();
    game->PlaceSelectedColour();
    EXPECT_EQ(CurrentRowColours(), (Colours{0, -1, -1, -1}));
    // Putting blue where it already is neither takes its second use nor gives back the first.
    EXPECT_EQ(game->palette->uses[0], 1);
    EXPECT_EQ(game->slotCursor->index, 1);
}

TEST_F(GamePlacementTest, AUsedUpColourEmptiesAFilledSlotAndGivesItsColourBack) {
    StartLevel(0, {0, 1, 2, 3});
    PlaceAt(0, 0);
    PlaceAt(1, 2);
    game->MoveSlotLeft();
    // The limit of eight steps is more than the six colours of this level, so a cursor that fails
    // to reach 0 ends the loop instead of hanging the test.
    for (int32_t i = 0; i < 8 && game->paletteCursor->index != 0; ++i) {
        game->MovePaletteDown();
    }
    game->PlaceSelectedColour();
    EXPECT_EQ(CurrentRowColours(), (Colours{0, -1, -1, -1}));
    EXPECT_EQ(game->slotCursor->index, 1);
    EXPECT_NE(game->palette->TakeColour(2, false), nullptr);
    EXPECT_EQ(game->palette->TakeColour(0, false), nullptr);
    // Blue is still used up by slot 0, so the palette cursor moves on to 1, while the slot cursor
    // stays on the slot just emptied.
    EXPECT_EQ(game->paletteCursor->index, 1);
}

TEST_F(GamePlacementTest, TheSlotCursorSkipsFilledSlotsAndStaysOnTheLastOneFilled) {
    StartLevel(0, {0, 1, 2, 3});
    PlaceAt(0, 0);
    EXPECT_EQ(game->slotCursor->index, 1);
    PlaceAt(1, 1);
    // Leaves slot 2 as a gap, so that filling slot 3 forces the search to wrap.
    game->MoveSlotRight();
    PlaceAt(3, 3);
    EXPECT_EQ(game->slotCursor->index, 2);  // round past the filled slots 0 and 1
    PlaceAt(2, 4);
    EXPECT_EQ(game->slotCursor->index, 2);
    EXPECT_EQ(CurrentRowColours(), (Colours{0, 1, 4, 3}));
}

TEST_F(GamePlacementTest, ThePaletteCursorRisesPastUsedUpColoursWrappingToTheBottom) {
    StartLevel(0, {0, 1, 2, 3});
    PlaceAt(0, 5);
    EXPECT_EQ(game->paletteCursor->index, 0);
    PlaceAt(1, 0);
    EXPECT_EQ(game->paletteCursor->index, 1);
    PlaceAt(2, 4);
    EXPECT_EQ(game->paletteCursor->index, 1);  // past 5 and 0, both used up
}

// Giving up ends the game without a single peg placed, so the empty row at the end shows that the
// placement was ignored, while the mark lands on colour 1, where the cursor had moved.
TEST_F(GamePlacementTest, CursorsAndMarksWorkOnAFinishedGameButPlacingDoesNot) {
    StartLevel(0, {0, 1, 2, 3});
    game->GiveUp(1);
    game->MoveSlotRight();
    game->MovePaletteUp();
    game->MarkSelectedColour(MARK_CROSS);
    game->PlaceSelectedColour();
    EXPECT_EQ(game->slotCursor->index, 1);
    EXPECT_EQ(game->paletteCursor->index, 1);
    EXPECT_EQ(game->palette->marks[1], MARK_CROSS);
    EXPECT_EQ(CurrentRowColours(), (Colours{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace gameTest
