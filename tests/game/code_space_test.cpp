// The review of a game's rows against a brute-force oracle that scores with the game's own
// CodeRow::Score over every code the level's generator can draw.
#include "game/code_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "game/code_row.h"
#include "game/colour_set.h"
#include "game/peg_type.h"

namespace {

struct Level {
    int32_t colours;
    bool doubles;
};
constexpr Level LEVELS[] = {{6, false}, {7, false}, {8, false}, {6, true}};

// The pegs CodeRow::Score compares: only their colour indexes matter.
class Pegs {
public:
    Pegs() {
        for (int32_t c = 0; c < MAX_COLOURS; ++c) {
            pegs.emplace_back(nullptr, 0, 0, c);
        }
    }
    CodeRow Row(const CodeColours& code) {
        CodeRow row;
        for (int32_t i = 0; i < CODE_SLOTS; ++i) {
            row.SetSlot(i, &pegs[code[static_cast<size_t>(i)]]);
        }
        return row;
    }
    std::pair<int32_t, int32_t> Score(const CodeColours& code, const CodeColours& guess) {
        int32_t blacks = 0;
        int32_t whites = 0;
        Row(code).Score(Row(guess), blacks, whites);
        return {blacks, whites};
    }

private:
    std::vector<PegType> pegs;
};

// Every four-colour tuple of the level whose colours occur no more often than the level allows.
std::vector<CodeColours> OracleSpace(const Level& level) {
    std::vector<CodeColours> space;
    const int32_t n = level.colours;
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = 0; b < n; ++b) {
            for (int32_t c = 0; c < n; ++c) {
                for (int32_t d = 0; d < n; ++d) {
                    const CodeColours code{static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c),
                                           static_cast<uint8_t>(d)};
                    bool allowed = true;
                    for (uint8_t colour : code) {
                        allowed = allowed && std::count(code.begin(), code.end(), colour) <= (level.doubles ? 2 : 1);
                    }
                    if (allowed) {
                        space.push_back(code);
                    }
                }
            }
        }
    }
    return space;
}

// The review worked out the long way: every set rebuilt from the start for every row.
std::vector<ReviewedRow> OracleReview(Pegs& pegs, const std::vector<CodeColours>& space,
                                      const std::vector<CodeColours>& guesses, const CodeColours& code) {
    auto fits = [&](const CodeColours& candidate, size_t rows) {
        for (size_t r = 0; r < rows; ++r) {
            if (pegs.Score(candidate, guesses[r]) != pegs.Score(code, guesses[r])) {
                return false;
            }
        }
        return true;
    };
    std::vector<ReviewedRow> rows;
    for (size_t r = 0; r < guesses.size(); ++r) {
        std::vector<CodeColours> before;
        for (const CodeColours& candidate : space) {
            if (fits(candidate, r)) {
                before.push_back(candidate);
            }
        }
        ReviewedRow row;
        std::tie(row.blacks, row.whites) = pegs.Score(code, guesses[r]);
        row.consistent = fits(guesses[r], r) ? 1 : 0;
        row.best = INT32_MAX;
        for (const CodeColours& guess : space) {
            std::array<int32_t, 25> groups{};
            for (const CodeColours& candidate : before) {
                const auto [b, w] = pegs.Score(candidate, guess);
                ++groups[static_cast<size_t>(b * 5 + w)];
            }
            row.best = std::min(row.best, *std::max_element(groups.begin(), groups.end()));
        }
        row.left = static_cast<int32_t>(
            std::count_if(space.begin(), space.end(), [&](const CodeColours& c) { return fits(c, r + 1); }));
        rows.push_back(row);
    }
    return rows;
}

TEST(CodeSpaceTest, HoldsExactlyTheCodesEachLevelCanDrawAndScoresAsTheBoardDoes) {
    // Six colours with doubles leave out the codes with a colour three or four times, which
    // neither the generator nor the palette (two uses a colour) can make.
    const int32_t sizes[] = {6 * 5 * 4 * 3, 7 * 6 * 5 * 4, 8 * 7 * 6 * 5, 6 * 6 * 6 * 6 - 6 - 6 * 4 * 5};
    Pegs pegs;
    for (size_t i = 0; i < std::size(LEVELS); ++i) {
        const CodeSpace space(LEVELS[i].colours, LEVELS[i].doubles);
        const std::vector<CodeColours> oracle = OracleSpace(LEVELS[i]);
        EXPECT_EQ(static_cast<int32_t>(space.Codes().size()), sizes[i]) << "level " << i;
        EXPECT_EQ(space.Codes(), oracle) << "level " << i;
        std::mt19937 random(static_cast<uint32_t>(40 + i));
        for (int k = 0; k < 3000; ++k) {
            const CodeColours& code = oracle[random() % oracle.size()];
            const CodeColours& guess = oracle[random() % oracle.size()];
            // The board's rows read back as the colours they were made of.
            CodeColours read{};
            ASSERT_TRUE(CodeSpace::ColoursOf(pegs.Row(guess), read));
            ASSERT_EQ(read, guess);
            int32_t blacks = 0;
            int32_t whites = 0;
            CodeSpace::Score(code, guess, blacks, whites);
            ASSERT_EQ(std::make_pair(blacks, whites), pegs.Score(code, guess)) << "level " << i;
        }
    }
}

TEST(CodeSpaceTest, ReviewMatchesTheOracleOverSeededGamesOfEveryLevel) {
    Pegs pegs;
    for (size_t i = 0; i < std::size(LEVELS); ++i) {
        const CodeSpace space(LEVELS[i].colours, LEVELS[i].doubles);
        const std::vector<CodeColours> all = OracleSpace(LEVELS[i]);
        for (uint32_t seed = 0; seed < 6; ++seed) {
            std::mt19937 random(seed * 7919U + static_cast<uint32_t>(i));
            const CodeColours code = all[random() % all.size()];
            // Guesses of both kinds: any code of the level, or one that fits the rows so far, so
            // games run to a win as well as to ten rows, with rows of both marks.
            std::vector<CodeColours> guesses;
            std::vector<CodeColours> fitting = all;
            while (guesses.size() < 10) {
                const bool careful = random() % 3 != 0;
                const CodeColours guess = careful ? fitting[random() % fitting.size()] : all[random() % all.size()];
                guesses.push_back(guess);
                if (guess == code) {
                    break;
                }
                std::erase_if(fitting,
                              [&](const CodeColours& c) { return pegs.Score(c, guess) != pegs.Score(code, guess); });
            }
            const std::vector<ReviewedRow> got = space.Review(guesses, code);
            const std::vector<ReviewedRow> want = OracleReview(pegs, all, guesses, code);
            ASSERT_EQ(got.size(), want.size());
            for (size_t r = 0; r < got.size(); ++r) {
                SCOPED_TRACE(testing::Message() << "level " << i << " seed " << seed << " row " << r);
                EXPECT_EQ(got[r].blacks, want[r].blacks);
                EXPECT_EQ(got[r].whites, want[r].whites);
                EXPECT_EQ(got[r].left, want[r].left);
                EXPECT_EQ(got[r].consistent, want[r].consistent);
                EXPECT_EQ(got[r].best, want[r].best);
            }
        }
    }
}

TEST(CodeSpaceTest, RepeatingAnUnsolvedGuessIsMarkedAndLeavesAsManyAsBefore) {
    // Code ABCD: ABEF earns two blacks; played again it cannot be the code (it would score four),
    // so it is marked and rules nothing more out. The winning row leaves the code alone.
    const CodeSpace space(6, false);
    const CodeColours code{0, 1, 2, 3};
    const CodeColours twoBlacks{0, 1, 4, 5};
    const std::vector<ReviewedRow> rows = space.Review({twoBlacks, twoBlacks, code}, code);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].blacks, 2);
    EXPECT_EQ(rows[0].whites, 0);
    EXPECT_EQ(rows[0].consistent, 1);
    EXPECT_EQ(rows[1].consistent, 0);
    EXPECT_EQ(rows[1].left, rows[0].left);
    EXPECT_EQ(rows[2].consistent, 1);
    EXPECT_EQ(rows[2].left, 1);
    EXPECT_EQ(rows[2].blacks, 4);
    // No guess can promise to leave fewer than one code, nor more than were possible.
    for (const ReviewedRow& row : rows) {
        EXPECT_GE(row.best, 1);
    }
    EXPECT_LE(rows[1].best, rows[0].left);
}

TEST(CodeSpaceTest, ARowWithAnEmptySlotHasNoColours) {
    Pegs pegs;
    CodeRow row = pegs.Row(CodeColours{0, 1, 2, 3});
    row.SetSlot(2, nullptr);
    CodeColours colours{5, 5, 5, 5};
    EXPECT_FALSE(CodeSpace::ColoursOf(row, colours));
    EXPECT_EQ(colours, (CodeColours{5, 5, 5, 5}));
}

}  // namespace
