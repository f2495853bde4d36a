// Every code a level can draw, and what a finished game's rows left of them: after each row, how
// many codes still fitted every key peg shown so far, whether the row's guess was one of them, and
// the fewest codes the best guess at that row could have been sure to leave (its largest group).
// Worked out from the rows and the code when asked, with no tables kept between games.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/code_row.h"

// A code as colour indexes, slot 0 first.
typedef std::array<uint8_t, CODE_SLOTS> CodeColours;

// One reviewed row: its key pegs against the code, the codes still possible after it, 1 when the
// guess could have been the code given the rows before it, and the best guarantee at that row.
struct ReviewedRow {
    int32_t blacks = 0;
    int32_t whites = 0;
    int32_t left = 0;
    int32_t consistent = 0;
    int32_t best = 0;
};

class CodeSpace {
public:
    // Four slots of `colours` colours (at most MAX_COLOURS), each colour once, or at most twice
    // with doubles: the codes the level draws and the guesses its palette lets a row hold.
    CodeSpace(int32_t colours, bool doubles);

    const std::vector<CodeColours>& Codes() const { return codes; }
    // Whether code is one of the level's codes.
    bool Holds(const CodeColours& code) const;

    // The colours of a full row; false, with colours untouched, when a slot is empty.
    static bool ColoursOf(const CodeRow& row, CodeColours& colours);

    // Blacks and whites of guess against code, as CodeRow::Score counts them for full rows.
    static void Score(const CodeColours& code, const CodeColours& guess, int32_t& blacks, int32_t& whites);

    // Reviews the rows in order against the code; key pegs are scored against that code, which
    // is also what a timed game's board shows once its code has changed.
    std::vector<ReviewedRow> Review(const std::vector<CodeColours>& guesses, const CodeColours& code) const;

private:
    // The size of the largest group guess splits the candidates into by key pegs.
    static int32_t LargestGroup(const CodeColours& guess, const std::vector<CodeColours>& candidates);

    std::vector<CodeColours> codes;
};
