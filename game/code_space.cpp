#include "game/code_space.h"

#include <algorithm>
#include <bit>

#include "game/colour_set.h"
#include "game/peg_type.h"

namespace {

// Key pegs as one number: blacks * 5 + whites, below 25.
constexpr int32_t KEY_KINDS = (CODE_SLOTS + 1) * (CODE_SLOTS + 1);

int32_t KeyOf(const CodeColours& code, const CodeColours& guess) {
    int32_t blacks = 0;
    int32_t whites = 0;
    CodeSpace::Score(code, guess, blacks, whites);
    return blacks * (CODE_SLOTS + 1) + whites;
}

// Whether guess is its own first of the guesses that differ from it only in colours not played:
// those colours appear in it in ascending order from the lowest one not played, each new one the
// next.
bool IsFirstOfItsKind(const CodeColours& guess, uint32_t played) {
    std::array<int32_t, MAX_COLOURS> renamed{};
    renamed.fill(-1);
    int32_t next = 0;
    for (uint8_t colour : guess) {
        const uint32_t c = colour % MAX_COLOURS;
        if ((played & (1U << c)) != 0 || renamed[c] >= 0) {
            continue;
        }
        while ((played & (1U << next)) != 0) {
            ++next;
        }
        if (static_cast<int32_t>(c) != next) {
            return false;
        }
        renamed[c] = next++;
    }
    return true;
}

}  // namespace

CodeSpace::CodeSpace(int32_t colours, bool doubles) {
    const int32_t n = std::clamp<int32_t>(colours, 0, MAX_COLOURS);
    const int32_t most = doubles ? 2 : 1;
    CodeColours code{};
    int32_t total = 1;
    for (int32_t i = 0; i < CODE_SLOTS; ++i) {
        total *= n;
    }
    for (int32_t number = 0; number < total; ++number) {
        int32_t rest = number;
        std::array<int32_t, MAX_COLOURS> uses{};
        bool allowed = true;
        // Slot 0 is the most significant digit, so the codes come in the order of their letters.
        for (int32_t slot = CODE_SLOTS - 1; slot >= 0; --slot) {
            const int32_t colour = rest % n;
            rest /= n;
            code[static_cast<size_t>(slot)] = static_cast<uint8_t>(colour);
            allowed = allowed && ++uses[static_cast<size_t>(colour)] <= most;
        }
        if (allowed) {
            codes.push_back(code);
        }
    }
}

bool CodeSpace::Holds(const CodeColours& code) const {
    // Made in the order of their letters, so sorted.
    return std::binary_search(codes.begin(), codes.end(), code);
}

bool CodeSpace::ColoursOf(const CodeRow& row, CodeColours& colours) {
    CodeColours read{};
    for (int32_t i = 0; i < CODE_SLOTS; ++i) {
        const PegType* peg = row.GetSlot(i);
        if (peg == nullptr || peg->colourIndex < 0 || peg->colourIndex >= MAX_COLOURS) {
            return false;
        }
        read[static_cast<size_t>(i)] = static_cast<uint8_t>(peg->colourIndex);
    }
    colours = read;
    return true;
}

void CodeSpace::Score(const CodeColours& code, const CodeColours& guess, int32_t& blacks, int32_t& whites) {
    // A colour matched in place or elsewhere counts the smaller of its two counts: the k-th peg of
    // a colour sets bit k of that colour's byte, so the shared bits are the matched pegs. Those
    // in place are the blacks, the rest whites.
    uint32_t inCode = 0;
    uint32_t inGuess = 0;
    blacks = 0;
    for (size_t i = 0; i < CODE_SLOTS; ++i) {
        blacks += code[i] == guess[i] ? 1 : 0;
        uint32_t codeBit = 1U << (code[i] % MAX_COLOURS);
        while ((inCode & codeBit) != 0) {
            codeBit <<= MAX_COLOURS;
        }
        inCode |= codeBit;
        uint32_t guessBit = 1U << (guess[i] % MAX_COLOURS);
        while ((inGuess & guessBit) != 0) {
            guessBit <<= MAX_COLOURS;
        }
        inGuess |= guessBit;
    }
    whites = std::popcount(inCode & inGuess) - blacks;
}

int32_t CodeSpace::LargestGroup(const CodeColours& guess, const std::vector<CodeColours>& candidates) {
    std::array<int32_t, KEY_KINDS> groups{};
    for (const CodeColours& candidate : candidates) {
        ++groups[static_cast<size_t>(KeyOf(candidate, guess))];
    }
    return *std::max_element(groups.begin(), groups.end());
}

std::vector<ReviewedRow> CodeSpace::Review(const std::vector<CodeColours>& guesses, const CodeColours& code) const {
    std::vector<ReviewedRow> rows;
    std::vector<CodeColours> candidates = codes;
    uint32_t played = 0;  // a bit for each colour some row has held
    for (const CodeColours& guess : guesses) {
        ReviewedRow row;
        Score(code, guess, row.blacks, row.whites);
        row.consistent = std::find(candidates.begin(), candidates.end(), guess) != candidates.end() ? 1 : 0;
        // Every guess the level allows, whether it fitted the rows before or not. Colours no row
        // has played yet can be swapped for one another without changing what is possible, so a
        // guess splits the codes as the one with those colours renamed in order does: only such
        // guesses are tried (on the first row one guess stands for all).
        row.best = static_cast<int32_t>(candidates.size());
        for (const CodeColours& other : codes) {
            if (IsFirstOfItsKind(other, played)) {
                row.best = std::min(row.best, LargestGroup(other, candidates));
            }
        }
        for (uint8_t colour : guess) {
            played |= 1U << (colour % MAX_COLOURS);
        }
        const int32_t key = row.blacks * (CODE_SLOTS + 1) + row.whites;
        std::erase_if(candidates, [&](const CodeColours& c) { return KeyOf(c, guess) != key; });
        row.left = static_cast<int32_t>(candidates.size());
        rows.push_back(row);
    }
    return rows;
}
