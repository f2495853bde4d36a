#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/code_row.h"
#include "game/peg_type.h"

namespace {

// Eight code pegs without pictures; rows are written as letters, 'A' for colour 0, '.' for empty.
class ScoringTest : public ::testing::Test {
protected:
    ScoringTest() {
        for (int32_t i = 0; i < 8; ++i) {
            pegs[i] = new PegType(nullptr, 14, 13, i);
        }
    }
    ~ScoringTest() override {
        for (PegType* peg : pegs) {
            delete peg;
        }
    }

    CodeRow Row(const std::string& letters) {
        CodeRow row;
        for (int32_t i = 0; i < 4; ++i) {
            row.SetSlot(i, letters[i] == '.' ? nullptr : pegs[letters[i] - 'A']);
        }
        return row;
    }

    std::array<PegType*, 8> pegs{};
};

TEST_F(ScoringTest, WorkedCases) {
    struct Case {
        const char* hidden;
        const char* guess;
        int32_t blacks;
        int32_t whites;
    };
    const Case cases[] = {
        {"ABCD", "ABCD", 4, 0},  // identical
        {"ABCD", "DCBA", 0, 4},  // the same distinct colours reversed
        {"ABBC", "BBAA", 1, 2},  // doubles: slot 1 black, hidden A takes guess slot 2, hidden B guess slot 0
        {"ABCD", "EFEF", 0, 0},  // nothing in common
        {"AABB", "BBAA", 0, 4}, {"AABB", "ABAB", 2, 2},
        {"AAAB", "ABBB", 2, 0},  // extra guess colours find nothing once the hidden ones are used
        {"ABCD", "AAAA", 1, 0},  // one hidden A, claimed by the black only
        {"AAAA", "ABCD", 1, 0}, {"ABCD", "AB..", 2, 0},  // empty guess slots match nothing in a full code
        {"AB..", "AB..", 4, 0},                          // empty matches empty in the same place
        {"A.B.", ".A.B", 0, 4},                          // ... and elsewhere
        {"ABCD", "....", 0, 0}, {"HGFE", "EFGH", 0, 4},  // the highest colours behave like the others
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hidden) + " / " + c.guess);
        int32_t blacks = -1;
        int32_t whites = -1;
        Row(c.hidden).Score(Row(c.guess), blacks, whites);
        EXPECT_EQ(blacks, c.blacks);
        EXPECT_EQ(whites, c.whites);
    }
}

// Every pair of rows over six colours and the empty slot, against the counting formula: blacks are
// equal places, and blacks plus whites is, summed over each colour (empty counted as a colour), the
// smaller of its number in each row.
TEST_F(ScoringTest, AgreesWithTheCountingFormulaOnEveryPairOfRows) {
    const std::string symbols = "ABCDEF.";
    const int32_t symbolCount = static_cast<int32_t>(symbols.size());
    int32_t rowTotal = 1;
    for (int32_t i = 0; i < 4; ++i) {
        rowTotal *= symbolCount;
    }
    auto letters = [&](int32_t n) {
        std::string text(4, ' ');
        for (int32_t i = 0; i < 4; ++i) {
            text[i] = symbols[n % symbolCount];
            n /= symbolCount;
        }
        return text;
    };
    std::vector<std::string> texts;
    std::vector<CodeRow> rows;
    std::vector<std::array<int32_t, 7>> counts;
    for (int32_t n = 0; n < rowTotal; ++n) {
        texts.push_back(letters(n));
        rows.push_back(Row(texts.back()));
        std::array<int32_t, 7> count{};
        for (char symbol : texts.back()) {
            ++count[symbols.find(symbol)];
        }
        counts.push_back(count);
    }
    int32_t mismatches = 0;
    for (int32_t h = 0; h < rowTotal; ++h) {
        for (int32_t g = 0; g < rowTotal; ++g) {
            int32_t expectedBlacks = 0;
            for (int32_t i = 0; i < 4; ++i) {
                expectedBlacks += texts[h][i] == texts[g][i] ? 1 : 0;
            }
            int32_t common = 0;
            for (int32_t s = 0; s < symbolCount; ++s) {
                common += std::min(counts[h][s], counts[g][s]);
            }
            int32_t blacks = 0;
            int32_t whites = 0;
            rows[h].Score(rows[g], blacks, whites);
            if (blacks != expectedBlacks || whites != common - expectedBlacks) {
                if (++mismatches <= 5) {
                    ADD_FAILURE() << texts[h] << " / " << texts[g] << ": " << blacks << " blacks " << whites
                                  << " whites, expected " << expectedBlacks << " and " << common - expectedBlacks;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ScoringTest, SlotIndexesOutsideTheRowAreIgnored) {
    CodeRow row = Row("ABCD");
    for (int32_t index : {-1, 4, 100}) {
        row.SetSlot(index, pegs[7]);
        EXPECT_EQ(row.GetSlot(index), nullptr) << index;
    }
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(row.GetSlot(i), pegs[i]);
    }
}

}  // namespace
