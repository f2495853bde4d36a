/*
 * Checks the conversion between UTF-8 bytes and UTF-16 units on tables of chosen cases and on a
 * run through nearly all unit values. The loose reading accepts any bytes and puts U+FFFD where
 * they mean nothing; the strict one reports whether the bytes are proper text. A surrogate without
 * its partner is written as a three-byte form of its own, which the loose reading turns back into
 * the same unit, so text goes out and back unchanged.
 */
#include "platform/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes as read, the units they give, and whether the strict reading takes them as text.
struct Reading {
    const char* name;
    std::string bytes;
    std::u16string units;
    bool strict;
};

// A broken sequence gives one U+FFFD for as much of it as could still have become a character: E2
// 82 gives one. In E0 80 80 the second byte can never follow the first, so each byte gives its
// own, three in all.
TEST(Utf16Codec, ReadsByOnePolicy) {
    const std::u16string bad(1, u'\uFFFD');
    const Reading cases[] = {
        {"ascii", "Ann", u"Ann", true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600", true},
        {"a genuine replacement character", "\xEF\xBF\xBD", bad, true},
        {"lone high surrogate form", "\xED\xA0\x80x", std::u16string{0xD800, u'x'}, false},
        {"lone low surrogate form", "\xED\xBF\xBF", std::u16string{0xDFFF}, false},
        {"stray continuation byte", "a\x80z", u"a" + bad + u"z", false},
        {"bytes that start nothing", "\xC0\xC1\xF5\xFF", bad + bad + bad + bad, false},
        {"overlong two bytes", "\xC0\xAF", bad + bad, false},
        {"overlong three bytes: each byte its own", "\xE0\x80\x80", bad + bad + bad, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad, false},
        {"cut short at the end: one for the whole part", "ab\xE2\x82", u"ab" + bad, false},
        {"broken by ASCII, which is kept", "\xF0\x9F\x98z", bad + u"z", false},
        {"broken by a new lead, which starts again", "\xE2\xC3\xA9", bad + u"\u00E9", false},
        {"empty", "", u"", true},
    };
    for (const Reading& c : cases) {
        EXPECT_EQ(utf16::FromUtf8Loose(c.bytes), c.units) << c.name;
        std::u16string strict;
        EXPECT_EQ(utf16::FromUtf8Strict(c.bytes, strict), c.strict) << c.name;
        // After a refusal the output is not looked at; callers can count on it only when the
        // strict reading returns true.
        if (c.strict) {
            EXPECT_EQ(strict, c.units) << c.name;
        }
    }
}

// Pairing goes from left to right: in D800 D800 DC00 the first unit stands alone and takes three
// bytes, and the other two join into the four bytes of U+10000.
TEST(Utf16Codec, WritesPairsAsOneSequenceAndLoneSurrogatesAsTheirOwnForm) {
    const struct {
        std::u16string units;
        std::string bytes;
        bool wellFormed;
    } cases[] = {
        {u"J\u00e9\u20AC", "J\xC3\xA9\xE2\x82\xAC", true},
        {std::u16string{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", true},
        {std::u16string{0xD83D}, "\xED\xA0\xBD", false},
        {std::u16string{0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD", false},  // a pair in the wrong order
        {std::u16string{0xD800, 0xD800, 0xDC00}, "\xED\xA0\x80\xF0\x90\x80\x80", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16::ToUtf8(c.units), c.bytes);
        EXPECT_EQ(utf16::IsWellFormed(c.units.data(), c.units.size()), c.wellFormed);
        EXPECT_EQ(utf16::FromUtf8Loose(c.bytes), c.units);
    }
}

TEST(Utf16Codec, EveryCodeUnitRoundTrips) {
    std::u16string all;
    // The counter is wider than a unit, since a 16-bit one would wrap at FFFF and never end.
    // Counting up puts DBFF right before DC00: these two join into one four-byte sequence and must
    // come back as two units.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        all += static_cast<char16_t>(unit);
    }
    EXPECT_EQ(utf16::FromUtf8Loose(utf16::ToUtf8(all)), all);
}

}  // namespace
