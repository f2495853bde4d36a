#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/code_row.h"
#include "game/colour_set.h"
#include "game/peg_type.h"
#include "tests/game/rules_test_support.h"

namespace {

using rulesTest::TestPlatform;

class CodeGenerationTest : public ::testing::Test {
protected:
    CodeGenerationTest() { colourSet.Load(platform.Instance(), canvas.surface); }

    std::vector<int32_t> Generate(int32_t colours, bool doubles) {
        CodeRow row;
        row.GenerateCode(colourSet, 4, colours, doubles);
        std::vector<int32_t> code;
        for (int32_t i = 0; i < 4; ++i) {
            const PegType* peg = row.GetSlot(i);
            // Every slot must hold the colour set's own peg of its colour.
            EXPECT_NE(peg, nullptr);
            if (peg == nullptr) {
                return code;
            }
            EXPECT_EQ(peg, colourSet.codePegs[peg->colourIndex]);
            code.push_back(peg->colourIndex);
        }
        return code;
    }

    TestPlatform platform;
    rulesTest::Canvas canvas;
    ColourSet colourSet;
};

// Each value picks a position among the colours still in the lists, taken modulo their number as
// unsigned 32-bit numbers; the lists stay in ascending order.
TEST_F(CodeGenerationTest, ScriptedRandomValuesPickTheColoursTheyName) {
    struct Case {
        std::vector<uint32_t> values;
        int32_t colours;
        bool doubles;
        std::vector<int32_t> code;
    };
    const Case cases[] = {
        {{0}, 6, false, {0, 1, 2, 3}},
        {{0}, 6, true, {0, 0, 1, 1}},
        {{0}, 8, false, {0, 1, 2, 3}},
        // 5 of [0-5]; 0xFFFFFFFF mod 5 = 0 of [0-4] (as unsigned: a signed -1 would go astray);
        // 7 mod 4 = 3 of [1-4]; 2 of [1-3].
        {{5, 0xFFFFFFFFu, 7, 2}, 6, false, {5, 0, 4, 3}},
        // 2 picks colour 2 once and keeps it; 2 again takes its second use and removes it; then 2
        // of [0, 1, 3, 4, 5] and 0.
        {{2, 2, 2, 0}, 6, true, {2, 2, 3, 0}},
        // 13 mod 7 = 6 of [0-6]; 13 mod 6 = 1 of [0-5]; 13 mod 5 = 3 of [0, 2-5]; 13 mod 4 = 1 of [0, 2, 3, 5].
        {{13}, 7, false, {6, 1, 4, 2}},
        // 15 mod 8 = 7 twice uses up colour 7; then 15 mod 7 = 1 twice.
        {{15}, 8, true, {7, 7, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours, doubles " << c.doubles);
        platform.ScriptRandom(c.values);
        EXPECT_EQ(Generate(c.colours, c.doubles), c.code);
    }
}

TEST_F(CodeGenerationTest, ManyCodesKeepTheLevelsRules) {
    for (int32_t colours : {6, 7, 8}) {
        for (bool doubles : {false, true}) {
            SCOPED_TRACE(testing::Message() << colours << " colours, doubles " << doubles);
            std::array<int32_t, 8> seen{};
            bool sawADouble = false;
            for (int32_t n = 0; n < 3000; ++n) {
                const std::vector<int32_t> code = Generate(colours, doubles);
                ASSERT_EQ(code.size(), 4u);
                std::array<int32_t, 8> times{};
                for (int32_t colour : code) {
                    ASSERT_GE(colour, 0);
                    ASSERT_LT(colour, colours);
                    ++times[colour];
                    ++seen[colour];
                }
                for (int32_t t : times) {
                    ASSERT_LE(t, doubles ? 2 : 1);
                    sawADouble = sawADouble || t == 2;
                }
            }
            EXPECT_EQ(sawADouble, doubles);
            for (int32_t colour = 0; colour < colours; ++colour) {
                EXPECT_GT(seen[colour], 0) << "colour " << colour << " never drawn";
            }
        }
    }
}

TEST_F(CodeGenerationTest, AskingMoreThanTheColoursCanFillLeavesSlotsEmpty) {
    platform.ScriptRandom({0});
    CodeRow row;
    row.GenerateCode(colourSet, 4, 3, false);
    EXPECT_EQ(row.GetSlot(2), colourSet.codePegs[2]);
    EXPECT_EQ(row.GetSlot(3), nullptr);
}

}  // namespace
