#include "game/palette.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/colour_set.h"
#include "game/peg_type.h"
#include "tests/game/rules_test_support.h"

namespace {

using rulesTest::Canvas;
using rulesTest::Spot;
using rulesTest::TestSprite;

// A colour set filled by hand (it frees the pegs as it would its own): each peg's sprite leaves one
// pixel of its own value (0x100 + colour for code pegs, 0x201-0x203 for the marks) where its
// corner lands.
class PaletteTest : public ::testing::Test {
protected:
    PaletteTest() {
        for (int32_t i = 0; i < 8; ++i) {
            sprites.push_back(std::make_unique<TestSprite>(14, 13, static_cast<uint16_t>(0x100 + i)));
            colourSet.codePegs[i] = new PegType(sprites.back()->Get(), 14, 13, i);
        }
        sprites.push_back(std::make_unique<TestSprite>(7, 7, WHITE_MARK));
        colourSet.whiteKeyPeg = new PegType(sprites.back()->Get(), 7, 7, 0);
        sprites.push_back(std::make_unique<TestSprite>(7, 7, BLACK_MARK));
        colourSet.blackKeyPeg = new PegType(sprites.back()->Get(), 7, 7, 1);
        sprites.push_back(std::make_unique<TestSprite>(7, 7, CROSS_MARK));
        colourSet.crossMarkerPeg = new PegType(sprites.back()->Get(), 7, 7, 2);
        colourSet.colourCount = 8;
    }
    static constexpr uint16_t WHITE_MARK = 0x201;
    static constexpr uint16_t BLACK_MARK = 0x202;
    static constexpr uint16_t CROSS_MARK = 0x203;

    Canvas canvas;
    std::vector<std::unique_ptr<TestSprite>> sprites;
    ColourSet colourSet;
    Palette palette{144, 166, 17};
};

TEST_F(PaletteTest, WithoutDoublesAColourIsOfferedOncePerRow) {
    palette.SetUp(colourSet, 6, 1);
    EXPECT_EQ(palette.TakeColour(0, true), colourSet.codePegs[0]);
    EXPECT_EQ(palette.TakeColour(0, true), nullptr);
    EXPECT_EQ(palette.TakeColour(0, false), nullptr);
    EXPECT_EQ(palette.uses[0], 1);
    palette.ReturnColour(0);
    EXPECT_EQ(palette.TakeColour(0, false), colourSet.codePegs[0]);
    palette.TakeColour(2, true);
    palette.ResetUses();
    EXPECT_EQ(palette.TakeColour(2, false), colourSet.codePegs[2]);
}

TEST_F(PaletteTest, WithDoublesAColourRunsOutAfterItsSecondPeg) {
    palette.SetUp(colourSet, 6, 2);
    EXPECT_NE(palette.TakeColour(3, true), nullptr);
    EXPECT_NE(palette.TakeColour(3, true), nullptr);
    EXPECT_EQ(palette.TakeColour(3, true), nullptr);
    EXPECT_EQ(palette.uses[3], 2);
}

TEST_F(PaletteTest, AskingWithoutCommitNeverCountsAUse) {
    palette.SetUp(colourSet, 7, 1);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(palette.TakeColour(6, false), colourSet.codePegs[6]);
    }
    EXPECT_EQ(palette.uses[6], 0);
}

TEST_F(PaletteTest, ColoursOutsideTheLevelAreNeverGiven) {
    palette.SetUp(colourSet, 6, 2);
    for (int32_t index : {-1, 6, 7, 8}) {
        EXPECT_EQ(palette.TakeColour(index, true), nullptr) << index;
        palette.ReturnColour(index);  // must not touch anything outside the level
    }
}

// A colour given back that was never taken must not earn a spare use: the count stays at 0, so
// the level's allowance still holds afterwards.
TEST_F(PaletteTest, AStrayReturnDoesNotAllowAnExtraPeg) {
    palette.SetUp(colourSet, 6, 1);
    palette.ReturnColour(4);
    palette.ReturnColour(4);
    EXPECT_EQ(palette.uses[4], 0);
    EXPECT_NE(palette.TakeColour(4, true), nullptr);
    EXPECT_EQ(palette.TakeColour(4, true), nullptr);
}

TEST_F(PaletteTest, MarksToggleReplaceAndSurviveNewRows) {
    palette.SetUp(colourSet, 6, 1);
    struct Step {
        int32_t mark;
        int32_t after;
    };
    const Step steps[] = {
        {MARK_BLACK, MARK_BLACK},                            // set on a colour without a mark
        {MARK_BLACK, MARK_NONE},                             // the same mark again clears it
        {MARK_BLACK, MARK_BLACK}, {MARK_CROSS, MARK_CROSS},  // another mark replaces it
        {MARK_WHITE, MARK_WHITE},
    };
    for (const Step& step : steps) {
        palette.ToggleMark(2, step.mark);
        EXPECT_EQ(palette.marks[2], step.after);
    }
    palette.ResetUses();
    EXPECT_EQ(palette.marks[2], MARK_WHITE);
    palette.ClearMarks();
    EXPECT_EQ(palette.marks[2], MARK_NONE);
}

TEST_F(PaletteTest, SetUpClearsTheMarksOfTheColoursInPlay) {
    palette.SetUp(colourSet, 8, 1);
    palette.ToggleMark(1, MARK_CROSS);
    palette.TakeColour(1, true);
    palette.SetUp(colourSet, 8, 1);
    EXPECT_EQ(palette.marks[1], MARK_NONE);
    EXPECT_EQ(palette.uses[1], 0);
}

TEST_F(PaletteTest, DrawShowsAvailableColoursAndEveryMark) {
    palette.SetUp(colourSet, 8, 1);
    palette.ToggleMark(7, MARK_WHITE);  // colour 7 leaves the level below, with its mark
    palette.SetUp(colourSet, 6, 1);
    palette.TakeColour(0, true);        // blue used up ...
    palette.ToggleMark(0, MARK_BLACK);  // ... but its mark still shows
    palette.ToggleMark(3, MARK_CROSS);
    palette.Draw(canvas.surface);

    EXPECT_TRUE(canvas.Find(0x100).empty()) << "a used-up colour is not drawn";
    for (int32_t i = 1; i < 6; ++i) {
        EXPECT_EQ(canvas.Find(static_cast<uint16_t>(0x100 + i)), std::vector<Spot>{Spot(144, 166 - 17 * i)}) << i;
    }
    EXPECT_TRUE(canvas.Find(0x106).empty());
    EXPECT_TRUE(canvas.Find(0x107).empty());
    EXPECT_EQ(canvas.Find(BLACK_MARK), std::vector<Spot>{Spot(168, 169)});
    EXPECT_EQ(canvas.Find(CROSS_MARK), std::vector<Spot>{Spot(168, 169 - 51)});
    EXPECT_TRUE(canvas.Find(WHITE_MARK).empty()) << "nothing is drawn for colours outside the level";
}

// The marks keep their own column whatever the palette's position.
TEST_F(PaletteTest, MarksStandAtTheirFixedPlacesWhereverThePaletteIs) {
    Palette moved(20, 100, 10);
    moved.SetUp(colourSet, 8, 2);
    moved.ToggleMark(7, MARK_WHITE);
    moved.Draw(canvas.surface);
    EXPECT_EQ(canvas.Find(WHITE_MARK), std::vector<Spot>{Spot(168, 169 - 17 * 7)});
    EXPECT_EQ(canvas.Find(0x107), std::vector<Spot>{Spot(20, 30)});
}

}  // namespace
