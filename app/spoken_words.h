// The words the narrator says: colour names, the fixed sentences of a scored row and of a game's
// end, and the spelling of text that has no spoken form. Pure functions of what they are given.
#pragma once

#include <cstdint>
#include <string>

namespace spoken {

constexpr int32_t NO_COLOUR = -1;  // an empty hole

// "blue", "white", ... by colour index; "empty" for NO_COLOUR (or anything outside the pegs).
std::u16string ColourName(int32_t colour);
std::u16string Number(int32_t value);
// "blue, red, empty, empty": four holes in order.
std::u16string CodeList(const int32_t* colours);
// "Row N: C1, C2, C3, C4. B black, W white."
std::u16string RowSentence(int32_t rowNumber, const int32_t* colours, int32_t blacks, int32_t whites);
// "Won in N rows. Score S." ("row" for one).
std::u16string WonSentence(int32_t rows, int32_t score);
// "Lost. The code was C1, C2, C3, C4."
std::u16string LostSentence(const int32_t* code);
// "The code was C1, C2, C3, C4."
std::u16string CodeWasSentence(const int32_t* code);
// "Very Easy", "Easy", "Medium", "Hard".
std::u16string LevelName(int32_t level);
// The memo mark's word ("black mark", "white mark", "cross"); empty for none.
std::u16string MarkName(int32_t mark);
// Typed text as a voice can say it: letters and digits as they are, a space as "space", and every
// other character by its name ("dot", "at") or, without one, as "character" and its number, each
// such word set apart by spaces. Empty text is "empty".
std::u16string Spelled(const std::u16string& text);

// Adds a sentence to an utterance, a space between sentences; an empty sentence adds nothing.
void Append(std::u16string& text, const std::u16string& sentence);

}  // namespace spoken
