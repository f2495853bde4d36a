/*
 * Builds the narrator's phrases as UTF-16 strings from colour indexes, counts, marks and typed
 * text. The sentence functions are layered: ColourName feeds CodeList, which feeds the row and
 * code sentences, and LostSentence wraps CodeWasSentence. Spelled works on its own through the
 * character table, and Append joins finished sentences into one utterance. Nothing here keeps
 * state between calls.
 */
#include "app/spoken_words.h"

#include "game/code_row.h"
#include "game/level_pips.h"
#include "game/palette.h"

namespace spoken {

namespace {

// The position in this list is the colour index, so the order must match the indexes callers pass.
constexpr const char16_t* COLOUR_NAMES[] = {u"blue",  u"white",  u"red",    u"yellow",
                                            u"green", u"orange", u"purple", u"black"};
constexpr int32_t COLOUR_NAME_COUNT = sizeof(COLOUR_NAMES) / sizeof(COLOUR_NAMES[0]);
constexpr const char16_t* LEVEL_NAMES[] = {u"Very Easy", u"Easy", u"Medium", u"Hard"};

struct CharacterName {
    char16_t character;
    const char16_t* name;
};

// Punctuation a screen reader names; anything else without a spoken form is given by number.
constexpr CharacterName CHARACTER_NAMES[] = {
    {u' ', u"space"},        {u'.', u"dot"},           {u',', u"comma"},
    {u'-', u"dash"},         {u'_', u"underscore"},    {u'@', u"at"},
    {u'!', u"exclamation"},  {u'?', u"question mark"}, {u'\'', u"apostrophe"},
    {u'"', u"quote"},        {u'#', u"hash"},          {u'*', u"star"},
    {u'+', u"plus"},         {u'=', u"equals"},        {u'/', u"slash"},
    {u'\\', u"backslash"},   {u'&', u"and"},           {u'%', u"percent"},
    {u'$', u"dollar"},       {u':', u"colon"},         {u';', u"semicolon"},
    {u'(', u"left paren"},   {u')', u"right paren"},   {u'<', u"less than"},
    {u'>', u"greater than"}, {u'~', u"tilde"},         {u'^', u"caret"},
    {u'|', u"bar"},          {u'[', u"left bracket"},  {u']', u"right bracket"},
    {u'{', u"left brace"},   {u'}', u"right brace"},   {u'`', u"backtick"},
};

// Units that go out unchanged. The two exclusions, 0x00D7 and 0x00F7, are the multiplication and
// division signs, which sit among the accented Latin letters.
bool Speakable(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
           // Letters beyond ASCII (accented Latin, Greek, Cyrillic, ...) are read as letters.
           (unit >= 0x00C0 && unit <= 0x024F && unit != 0x00D7 && unit != 0x00F7) || (unit >= 0x0370 && unit <= 0x04FF);
}

// Widens one char to one UTF-16 unit, which is right only for ASCII; the decimal digits and minus
// sign from std::to_string qualify.
std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text != 0; ++text) {
        out.push_back(static_cast<char16_t>(*text));
    }
    return out;
}

}  // namespace

std::u16string ColourName(int32_t colour) {
    return colour >= 0 && colour < COLOUR_NAME_COUNT ? COLOUR_NAMES[colour] : u"empty";
}

std::u16string Number(int32_t value) {
    return Ascii(std::to_string(value).c_str());
}

// Reads CODE_SLOTS entries without checking the pointer, so the caller's array must hold at least
// that many. An empty hole is still spoken, which keeps each colour's place in the list audible.
std::u16string CodeList(const int32_t* colours) {
    std::u16string out;
    for (int32_t slot = 0; slot < CODE_SLOTS; ++slot) {
        if (slot > 0) {
            out += u", ";
        }
        out += ColourName(colours[slot]);
    }
    return out;
}

std::u16string RowSentence(int32_t rowNumber, const int32_t* colours, int32_t blacks, int32_t whites) {
    return u"Row " + Number(rowNumber) + u": " + CodeList(colours) + u". " + Number(blacks) + u" black, " +
           Number(whites) + u" white.";
}

std::u16string WonSentence(int32_t rows, int32_t score) {
    return u"Won in " + Number(rows) + (rows == 1 ? u" row" : u" rows") + u". Score " + Number(score) + u".";
}

std::u16string LostSentence(const int32_t* code) {
    return u"Lost. " + CodeWasSentence(code);
}

std::u16string CodeWasSentence(const int32_t* code) {
    return u"The code was " + CodeList(code) + u".";
}

// A level out of range is read as the first name instead of failing.
std::u16string LevelName(int32_t level) {
    return level >= 0 && level <= MAX_LEVEL ? LEVEL_NAMES[level] : LEVEL_NAMES[0];
}

std::u16string MarkName(int32_t mark) {
    switch (mark) {
        case MARK_BLACK:
            return u"black mark";
        case MARK_WHITE:
            return u"white mark";
        case MARK_CROSS:
            return u"cross";
        default:
            return std::u16string();
    }
}

// Runs of letters and digits stay joined, while each named character stands apart: "ab.c" gives
// "ab dot c". lastWasWord records that the output ends in a word, so the next letter needs a space
// before it.
std::u16string Spelled(const std::u16string& text) {
    if (text.empty()) {
        return u"empty";
    }
    std::u16string out;
    bool lastWasWord = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (Speakable(unit)) {
            if (lastWasWord) {
                out.push_back(u' ');
            }
            out.push_back(unit);
            lastWasWord = false;
            continue;
        }
        std::u16string word;
        for (const CharacterName& named : CHARACTER_NAMES) {
            if (named.character == unit) {
                word = named.name;
            }
        }
        // With no name in the table, the number is spoken. A surrogate pair is combined into one
        // code point first: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, spoken as
        // "character 128512". The check on at + 1 keeps the look-ahead inside the text, and a
        // surrogate without its partner is spoken by its own value.
        if (word.empty()) {
            int32_t value = unit;
            const bool pair = unit >= 0xD800 && unit < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                              text[at + 1] < 0xE000;
            if (pair) {
                value = 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00);
                // The second half is already counted in value, so step over it or it would be
                // spoken again.
                ++at;
            }
            word = u"character " + Number(value);
        }
        // Also separates two words in a row: "?!" gives "question mark exclamation". Only the very
        // first word goes without a leading space.
        if (!out.empty()) {
            out.push_back(u' ');
        }
        out += word;
        lastWasWord = true;
    }
    return out;
}

// Skipping empty sentences lets a caller pass the result of MarkName directly, even when there is
// no mark, without leaving a stray space.
void Append(std::u16string& text, const std::u16string& sentence) {
    if (sentence.empty()) {
        return;
    }
    if (!text.empty()) {
        text.push_back(u' ');
    }
    text += sentence;
}

}  // namespace spoken
