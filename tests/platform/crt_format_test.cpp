// Wide formatting, number reading and the string functions on UTF-16 code units.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/crt.h"

namespace {

// Each 16-bit unit is narrowed to one char, so only ASCII text comes through unchanged. That is
// enough for the formatted results compared here.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

}  // namespace

TEST(CrtFormatTest, FormatsWhatTheGameFormats) {
    struct FormatCase {
        const char16_t* format;
        // Wide enough to hold both INT_MIN and UINT_MAX in one table.
        long long value;  // passed as int for %d, unsigned for %u
        bool isSigned;
        const char* expected;
    };
    const FormatCase cases[] = {
        {u"%06u", 0, false, "000000"}, {u"%06u", 1234567, false, "1234567"},  // the field widens, nothing is cut
        {u"%04u", 42, false, "0042"},  {u"%05u", 99999, false, "99999"},       {u"%07u", 2640, false, "0002640"},
        {u"L%u", 9, false, "L9"},      {u"%u", UINT_MAX, false, "4294967295"}, {u"%d", -5, true, "-5"},
        {u"%05d", -42, true, "-0042"}, {u"%d", INT_MIN, true, "-2147483648"},  {u"%4d|", 7, true, "   7|"},
        {u"%-4d|", 7, true, "7   |"},  {u"100%% %u", 3, false, "100% 3"},
    };
    for (const FormatCase& c : cases) {
        WCHAR buffer[32];
        // A variadic call does not convert its arguments to suit the format, so the cast must give
        // exactly the type that %d or %u reads.
        int length = c.isSigned ? swprintf(buffer, 32, c.format, static_cast<int>(c.value))
                                : swprintf(buffer, 32, c.format, static_cast<unsigned>(c.value));
        EXPECT_EQ(Narrow(buffer), c.expected) << Narrow(c.format);
        // The result counts the units written without the terminator.
        EXPECT_EQ(length, static_cast<int>(std::string(c.expected).size())) << Narrow(c.format);
    }
    WCHAR buffer[32];
    // The widths pad with spaces, on the left by default and on the right with '-': 4 + 5 + 5
    // units make 14.
    EXPECT_EQ(swprintf(buffer, 32, u"[%s][%3s][%-3s]", u"Jo", u"a", u"b"), 14);
    EXPECT_EQ(std::u16string(buffer), u"[Jo][  a][b  ]");
}

TEST(CrtFormatTest, NeverWritesPastTheBufferAndReportsWhatDidNotFit) {
    struct OverflowCase {
        const char16_t* format;
        unsigned value;
        // Capacity in units, terminator included: seven digits need a count of 8.
        size_t count;
        const char* kept;  // what the buffer holds afterwards, always terminated
        int result;
    };
    const OverflowCase cases[] = {
        {u"%06u", 1234567, 8, "1234567", 7},          // just fits with its terminator
        {u"%06u", 1234567, 7, "123456", -1},          // one unit short
        {u"%06u", 1000000000u, 10, "100000000", -1},  // the digit font's 10-unit buffer
        {u"%09u", 5, 5, "0000", -1},                  // padding alone overflows
        {u"%999999999999u", 5, 6, "     ", -1},       // an absurd width stops at the end
        {u"L%u", 3, 1, "", -1},
        {u"%x", 3, 8, "", -1},     // a conversion the game never uses
        {u"ab%", 3, 8, "ab", -1},  // a format cut after '%'
    };
    for (const OverflowCase& c : cases) {
        WCHAR buffer[16];
        // The marker fill makes a stray write visible. The buffer is larger than the largest
        // count, 10, so there are always marked units left to check.
        for (WCHAR& unit : buffer) {
            unit = u'#';
        }
        EXPECT_EQ(swprintf(buffer, c.count, c.format, c.value), c.result) << Narrow(c.format) << " in " << c.count;
        EXPECT_EQ(Narrow(buffer), c.kept) << Narrow(c.format) << " in " << c.count;
        for (size_t i = c.count; i < 16; ++i) {
            ASSERT_EQ(buffer[i], u'#') << "written past the end at " << i;
        }
    }
    // With a count of 0 there is no room even for the terminator, so the one unit must stay as it
    // was.
    WCHAR untouched = u'#';
    EXPECT_EQ(swprintf(&untouched, 0, u"%u", 1u), -1);
    EXPECT_EQ(untouched, u'#');
}

TEST(CrtFormatTest, ReadsDecimalNumbersAndSaturatesAtTheHandsetLongLimits) {
    struct NumberCase {
        const char16_t* text;
        // The limits are those of a 32-bit long, even where the host's long is wider. The lowest
        // value is spelled as -2147483647L - 1 because 2147483648 does not fit a 32-bit long
        // before the minus is applied.
        long expected;
    };
    const NumberCase cases[] = {
        {u"0", 0},
        {u"7", 7},
        {u"123", 123},
        {u"-45", -45},
        {u"+8", 8},
        {u"  12", 12},
        {u"12abc", 12},
        {u"1 2", 1},
        {u"abc", 0},
        {u"", 0},
        {u"-", 0},
        {u"2147483647", 2147483647L},
        {u"2147483648", 2147483647L},
        {u"99999999999999999999999999", 2147483647L},
        {u"-2147483648", -2147483647L - 1},
        {u"-99999999999999999999999999", -2147483647L - 1},
        {u"\u0663", 0},  // digits of other scripts are not decimal digits here
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(_wtol(c.text), c.expected) << Narrow(c.text);
    }
}

TEST(CrtFormatTest, StringFunctionsWorkOnCodeUnits) {
    WCHAR path[32];
    wcscpy(path, u"\\home\\me\\colvanta");
    // 5 + 3 + 9 units; the last backslash is therefore at index 8.
    EXPECT_EQ(wcslen(path), 17u);
    WCHAR* slash = wcsrchr(path, u'\\');
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash - path, 8);
    // Cutting just after the separator keeps the folder part, and wcscat then appends at the new
    // terminator.
    slash[1] = 0;
    wcscat(path, u"Colvanta.dat");
    EXPECT_EQ(std::u16string(path), u"\\home\\me\\Colvanta.dat");
    EXPECT_EQ(wcsrchr(u"no separator", u'\\'), nullptr);
    const WCHAR* text = u"abc";
    // The terminator counts as part of the string, so searching for 0 finds it instead of giving
    // null.
    EXPECT_EQ(wcsrchr(text, 0), text + 3);

    WCHAR padded[6];
    wcsncpy(padded, u"ab", 6);
    // The explicit length makes the comparison include the zeros that wcsncpy pads with.
    EXPECT_EQ(std::u16string(padded, 6), std::u16string(u"ab\0\0\0\0", 6));
    // The source is longer than the count, so no terminator is added, and only the three copied
    // units are compared.
    wcsncpy(padded, u"abcdefgh", 3);
    EXPECT_EQ(std::u16string(padded, 3), u"abc");

    // Code units compare as unsigned 16-bit numbers, not as signed ones.
    EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
    EXPECT_LT(wcscmp(u"ab", u"abc"), 0);
    EXPECT_GT(wcscmp(u"b", u"abc"), 0);
    // Read as signed, 0xFFFF would be -1 and sort before 'a'.
    EXPECT_GT(wcscmp(u"\uFFFF", u"a"), 0);
    // The second string starts with the surrogate 0xD83D, which is above 0x00E9 only when compared
    // unsigned.
    EXPECT_LT(wcscmp(u"\u00e9", u"\U0001F600"), 0);
}
