/*
 * Checks how a CodeRow is turned into a registry string and back, one UTF-16 letter per slot with
 * A for colour 0. Rows are filled with pegs from a loaded ColourSet, and reading must give back
 * those same peg pointers, so the set has to outlive the rows. Values are written either by the
 * row itself or as raw bytes, which lets the tests store data that WriteLetters would not produce.
 * Both directions report success as 1 and refusal as 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/code_row.h"
#include "game/colour_set.h"
#include "game/peg_type.h"
#include "platform/registry.h"
#include "tests/game/rules_test_support.h"

namespace {

using rulesTest::TestPlatform;

class LettersTest : public ::testing::Test {
protected:
    LettersTest() { colourSet.Load(platform.Instance(), canvas.surface); }

    // A negative colour empties its slot; other values index codePegs directly, so they must lie
    // within 0 to 7.
    void Fill(CodeRow& row, std::initializer_list<int32_t> colours) {
        int32_t slot = 0;
        for (int32_t colour : colours) {
            row.SetSlot(slot++, colour < 0 ? nullptr : colourSet.codePegs[colour]);
        }
    }

    // Stores raw bytes as a string value, as a damaged or foreign store might hold them.
    void Store(const char16_t* name, const std::vector<uint8_t>& bytes, DWORD type = REG_SZ) {
        ASSERT_EQ(RegSetValueExW(platform.key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    // Low byte first and no terminator added, so "A" becomes 0x41, 0x00.
    static std::vector<uint8_t> Wide(const std::u16string& text) {
        std::vector<uint8_t> bytes;
        for (char16_t c : text) {
            bytes.push_back(static_cast<uint8_t>(c));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
        return bytes;
    }

    // Declared before the colour set because loading needs both the platform and the canvas, and
    // members are destroyed in reverse order.
    TestPlatform platform;
    rulesTest::Canvas canvas;
    ColourSet colourSet;
};

TEST_F(LettersTest, AFullRowIsStoredAsOneLetterPerSlotWithoutTerminator) {
    CodeRow row;
    Fill(row, {0, 1, 2, 3});
    ASSERT_EQ(row.WriteLetters(platform.key, u"LS"), 1);
    BYTE data[32] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    ASSERT_EQ(RegQueryValueExW(platform.key, u"LS", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Four letters of two bytes each; a stored terminator would make it 10.
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), Wide(u"ABCD"));

    // Stored as HGFE, so the two rows together cover all eight letters.
    Fill(row, {7, 6, 5, 4});
    ASSERT_EQ(row.WriteLetters(platform.key, u"L3"), 1);
    CodeRow back;
    ASSERT_EQ(back.ReadLetters(platform.key, u"L3", colourSet), 1);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back.GetSlot(i), colourSet.codePegs[7 - i]);
    }
}

TEST_F(LettersTest, ARowWithAnEmptySlotIsNotStored) {
    CodeRow row;
    Fill(row, {0, 1, -1, 3});
    EXPECT_EQ(row.WriteLetters(platform.key, u"L0"), 0);
    DWORD size = 0;
    // Asking for the size alone is enough to tell whether the value exists.
    EXPECT_NE(RegQueryValueExW(platform.key, u"L0", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
}

TEST_F(LettersTest, AFailedWriteIsReported) {
    CodeRow row;
    Fill(row, {0, 1, 2, 3});
    // The row is full, so the 0 can come only from the write to a null key.
    EXPECT_EQ(row.WriteLetters(nullptr, u"LS"), 0);
}

// Every value that is not exactly four letters A to H is refused, and the row keeps what it held.
TEST_F(LettersTest, ValuesTheGameNeverWritesAreRefusedAndLeaveTheRowAlone) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // none stored at all when `missing`
        bool missing;
    };
    std::vector<uint8_t> halfLetter = Wide(u"ABC");
    halfLetter.push_back('D');  // seven bytes: the last letter only half there
    const Case cases[] = {
        {"missing", {}, true},
        {"empty", {}, false},
        {"three letters", Wide(u"ABC"), false},
        {"one letter", Wide(u"A"), false},
        {"half a fourth letter", halfLetter, false},
        {"letter after H", Wide(u"ABCI"), false},
        {"letter before A", Wide(u"@BCD"), false},
        {"small letters", Wide(u"abcd"), false},
        {"a zero inside", Wide(std::u16string(u"AB\0D", 4)), false},
        {"too long for the buffer", Wide(u"ABCDEFG"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char16_t* name = u"LS";
        if (c.missing) {
            name = u"NotThere";
        } else {
            Store(name, c.bytes);
        }
        CodeRow row;
        // Colours that none of the cases contain. ABCI has three good letters before the bad one,
        // so a row filled letter by letter would show colours 0, 1 and 2 here.
        Fill(row, {5, 5, 6, 6});
        EXPECT_EQ(row.ReadLetters(platform.key, name, colourSet), 0);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(row.GetSlot(i), colourSet.codePegs[i < 2 ? 5 : 6]);
        }
    }
}

TEST_F(LettersTest, ValuesThatNameColoursTheSetHoldsAreRead) {
    struct Case {
        std::u16string text;
        std::vector<int32_t> colours;
    };
    // Repeated colours are accepted whatever the level allows, and a value may be longer than four
    // letters: the last two take 10 bytes, against the 14 refused above.
    const Case cases[] = {
        {u"HHAA", {7, 7, 0, 0}},
        {std::u16string(u"CDEF\0", 5), {2, 3, 4, 5}},  // a terminator stored with the letters
        {u"BADCE", {1, 0, 3, 2}},                      // letters past the four slots are not read
    };
    for (const Case& c : cases) {
        Store(u"LS", Wide(c.text));
        CodeRow row;
        ASSERT_EQ(row.ReadLetters(platform.key, u"LS", colourSet), 1);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(row.GetSlot(i), colourSet.codePegs[c.colours[i]]);
        }
    }
}

TEST_F(LettersTest, AnUnloadedColourSetHasNoColourToSelect) {
    Store(u"LS", Wide(u"ABCD"));
    ColourSet empty;
    CodeRow row;
    // The stored letters are valid, so the refusal comes from the set having no peg for them, and
    // the new row keeps its empty slots.
    EXPECT_EQ(row.ReadLetters(platform.key, u"LS", empty), 0);
    EXPECT_EQ(row.GetSlot(0), nullptr);
}

}  // namespace
