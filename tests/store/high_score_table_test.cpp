// The high-score table and its file, against a fresh platform whose home folder is a temporary one.
#include "store/high_score_table.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/crt.h"
#include "platform/home_paths.h"
#include "platform/platform.h"
#include "support/platform_fixture.h"
#include "support/temp_folder.h"

namespace {

struct Row {
    std::u16string name;
    int32_t score;
};

class HighScoreFileTest : public ::testing::Test {
protected:
    HighScoreFileTest() { StartPlatform(home.Path()); }

    void StartPlatform(const std::string& folder) {
        platform.reset();
        platform = std::make_unique<PlatformFixture>(PlatformOptions{.home = folder});
    }

    std::string DatFile() const { return home.File("Colvanta.dat"); }

    // Writes lines as the game's file holds them: each shifted unless given raw.
    void WriteLines(const std::vector<std::pair<std::u16string, bool>>& lines) const {
        FILE* file = _wfopen(homePaths::HandsetFormOf(DatFile()).c_str(), u"w");
        ASSERT_NE(file, nullptr);
        for (const auto& [text, shifted] : lines) {
            std::u16string line = text;
            if (shifted) {
                HighScoreTable::EncodeText(line.data());
            }
            fputws((line + u"\n").c_str(), file);
        }
        fclose(file);
    }

    void WriteTable(const std::vector<Row>& rows) const {
        std::vector<std::pair<std::u16string, bool>> lines;
        for (const Row& row : rows) {
            lines.emplace_back(row.name, true);
            std::string digits = std::to_string(row.score);
            lines.emplace_back(std::u16string(digits.begin(), digits.end()), true);
        }
        WriteLines(lines);
    }

    static std::vector<Row> Rows(const HighScoreEntry* table) {
        std::vector<Row> rows;
        for (int i = 0; i < HIGH_SCORE_ENTRIES && table[i].valid; ++i) {
            rows.push_back({table[i].name, table[i].score});
        }
        return rows;
    }

    std::vector<Row> ReadBack() {
        HighScoreTable reader;
        HighScoreEntry table[HIGH_SCORE_ENTRIES];
        reader.Load(table, -1);
        return Rows(table);
    }

    // What EnterScore does around its dialog when the player leaves "???" or types a name.
    int EnterWithoutDialog(HighScoreTable& table, int32_t score, const std::u16string& name = u"???") {
        HighScoreEntry local[HIGH_SCORE_ENTRIES];
        int row = table.Load(local, score);
        if (row > 0) {
            wcscpy(local[row - 1].name, name.c_str());
        }
        table.entries = local;
        int saved = table.Save();
        table.entries = nullptr;
        return row > 0 ? saved : -1;
    }

    TempFolder home;
    std::unique_ptr<PlatformFixture> platform;
};

bool operator==(const Row& a, const Row& b) {
    return a.name == b.name && a.score == b.score;
}

std::vector<Row> FullTable() {
    std::vector<Row> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back({u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i)), 10000 - 1000 * i});
    }
    return rows;  // 10000, 9000, ..., 1000
}

}  // namespace

TEST_F(HighScoreFileTest, AFullTableTakesANewScoreInItsPlaceAndDropsTheTenth) {
    std::vector<Row> full = FullTable();
    full[9].score = 1200;
    struct PlacementCase {
        int32_t score;
        bool qualifies;
        int row;  // 0: no place
    };
    // 1200 is refused, so the game never enters it; were it entered, it would tie above the tenth.
    const PlacementCase cases[] = {
        {1201, true, 10}, {5000, true, 6},  {5001, true, 6},   {4999, true, 7},
        {10000, true, 1}, {20000, true, 1}, {1200, false, 10}, {5, false, 0},
    };
    for (const PlacementCase& c : cases) {
        WriteTable(full);
        HighScoreTable table;
        EXPECT_EQ(table.count, 10);
        EXPECT_EQ(table.lowest, 1200);
        EXPECT_EQ(table.Qualifies(c.score), c.qualifies) << c.score;

        HighScoreEntry local[HIGH_SCORE_ENTRIES];
        ASSERT_EQ(table.Load(local, c.score), c.row) << c.score;
        std::vector<Row> expected = full;
        if (c.row > 0) {
            // Ties go above: the newer score ranks first; everything below moves down one place.
            expected.insert(expected.begin() + (c.row - 1), Row{u"???", c.score});
            expected.pop_back();
        }
        EXPECT_EQ(Rows(local), expected) << c.score;

        table.entries = local;
        ASSERT_EQ(table.Save(), 1);
        table.entries = nullptr;
        EXPECT_EQ(ReadBack(), expected) << c.score;
        EXPECT_EQ(table.lowest, expected.back().score);
    }
}

TEST_F(HighScoreFileTest, AnEmptyTableIsCreatedAndTakesAnyScoreButZero) {
    HighScoreTable table;
    ASSERT_TRUE(TempFolder::Exists(DatFile()));
    EXPECT_EQ(TempFolder::ReadAll(DatFile()), "");
    EXPECT_EQ(table.count, 0);
    EXPECT_FALSE(table.Qualifies(0));
    EXPECT_TRUE(table.Qualifies(1));

    // A file that vanished before the entry is an empty table again: the score is not lost.
    std::filesystem::remove(DatFile());
    EXPECT_EQ(EnterWithoutDialog(table, 300, u"Ann"), 1);
    EXPECT_EQ(ReadBack(), (std::vector<Row>{{u"Ann", 300}}));
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(table.lowest, 300);
}

TEST_F(HighScoreFileTest, NamesRoundTripThroughTheFile) {
    const std::vector<std::u16string> names = {
        u"",
        u" ",
        u"Ann Lee",
        u"  two  ",
        u"J\u00f6rg \u00dcnal",
        u"\U0001F600x\U0001F600",
        u"ABCDEFGHIJ",
        u"~~~~~~~~~~",
        u"-123456789",
        u"\uFFFF\uE000 \u00a0",
        u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
    };
    HighScoreTable table;
    for (const std::u16string& name : names) {
        ASSERT_LE(name.size(), 10u);
        ASSERT_EQ(EnterWithoutDialog(table, 100, name), 1);
    }
    std::vector<Row> rows = ReadBack();
    ASSERT_EQ(rows.size(), 10u);  // the newest ten: every one above the older equal scores
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, names[names.size() - 1 - i]) << i;
        EXPECT_EQ(rows[i].score, 100);
    }
    // Two lines an entry, whatever the names hold.
    std::string bytes = TempFolder::ReadAll(DatFile());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 20);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
}

// The shift keeps every character a name or a score can hold off the line ends and 0, at every
// position a line read back can have, and decoding gives it back.
TEST(HighScoreShiftTest, NoCharacterIsShiftedOntoALineEndOrZero) {
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        for (int position = 0; position <= HIGH_SCORE_NAME_SIZE - 2; ++position) {
            WCHAR text[HIGH_SCORE_NAME_SIZE];
            for (int i = 0; i < position; ++i) {
                text[i] = u'A';
            }
            text[position] = static_cast<WCHAR>(c);
            text[position + 1] = 0;
            HighScoreTable::EncodeText(text);
            WCHAR shifted = text[position];
            ASSERT_TRUE(shifted != u'\n' && shifted != u'\r' && shifted != 0)
                << std::hex << static_cast<uint32_t>(c) << " at " << position;
            HighScoreTable::DecodeText(text);
            ASSERT_EQ(text[position], static_cast<WCHAR>(c));
        }
    }
}

TEST_F(HighScoreFileTest, ADamagedFileWithLongLinesReadsSafely) {
    WriteLines({
        {std::u16string(500, u'z'), false},  // a name far longer than its field
        {u"700", true},
        {u"Bob", true},
        {std::u16string(40, u'9'), true},  // more than a score line is read: saturates
        {u"Cy", true},
        {u"99999999999", true},  // beyond 32 bits
        {u"Di", true},
        {u"-99999999999", true},
        {u"Ed", true},
        {u"12abc", true},
        {u"Fay", true},
    });
    HighScoreTable table;
    HighScoreEntry local[HIGH_SCORE_ENTRIES];
    EXPECT_EQ(table.Load(local, -1), 0);
    ASSERT_EQ(table.count, 5);  // the last name has no score line: it is dropped
    EXPECT_EQ(std::u16string(local[0].name).size(), 11u);
    EXPECT_EQ(local[0].score, 700);
    const std::vector<Row> rest = {{u"Bob", 2147483647}, {u"Cy", 2147483647}, {u"Di", -2147483647 - 1}, {u"Ed", 12}};
    std::vector<Row> rows = Rows(local);
    EXPECT_EQ(std::vector<Row>(rows.begin() + 1, rows.end()), rest);
}

TEST_F(HighScoreFileTest, ATableThatCouldNotBeReadIsNeverWrittenOverTheFile) {
    WriteTable(FullTable());
    std::string older = TempFolder::ReadAll(DatFile());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file is there but cannot be read; the folder still takes a new file.
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || chown(home.Path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
                chown(DatFile().c_str(), nobody->pw_uid, nobody->pw_gid) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0) {
                _exit(3);
            }
        }
        chmod(DatFile().c_str(), 0200);
        HighScoreTable table;
        HighScoreEntry local[HIGH_SCORE_ENTRIES];
        int row = table.Load(local, 5000);
        table.entries = local;
        int saved = table.Save();
        _exit(row == 0 && table.fileRead == 0 && saved == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "cannot make an unreadable file here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    chmod(DatFile().c_str(), 0600);
    EXPECT_EQ(TempFolder::ReadAll(DatFile()), older);
}

TEST_F(HighScoreFileTest, ASaveThatFailsLeavesTheOlderTable) {
    WriteTable({{u"Ann", 900}});
    HighScoreTable table;
    HighScoreEntry local[HIGH_SCORE_ENTRIES];
    ASSERT_EQ(table.Load(local, 950), 1);
    // Something in the way of the file written beside the table.
    std::filesystem::create_directory(DatFile() + ".tmp");
    std::filesystem::create_directory(DatFile() + ".tmp/x");
    table.entries = local;
    EXPECT_EQ(table.Save(), 0);
    EXPECT_EQ(ReadBack(), (std::vector<Row>{{u"Ann", 900}}));
    EXPECT_EQ(table.lowest, 900);

    // A damaged file stays where it is until a whole new one is written: nothing is kept aside
    // for a save that did not happen, and the next start reads the same entries again.
    const std::string damaged = TempFolder::ReadAll(DatFile()) + "cut";
    TempFolder::WriteAll(DatFile(), damaged);
    HighScoreTable again;
    ASSERT_EQ(again.fileDamaged, 1);
    ASSERT_EQ(again.Load(local, 950), 1);
    again.entries = local;
    EXPECT_EQ(again.Save(), 0);
    EXPECT_EQ(TempFolder::ReadAll(DatFile()), damaged);
    EXPECT_FALSE(TempFolder::Exists(home.File("Colvanta.dat.bad-1")));
    EXPECT_EQ(again.fileDamaged, 1);
}

TEST_F(HighScoreFileTest, APathTooLongForItsBufferReadsAndWritesNothing) {
    // The program's path fits its 260 units, the file name after it does not.
    std::string folder = home.Path();
    while (folder.size() + 41 < 248) {
        folder += "/" + std::string(40, 'd');
    }
    folder += "/" + std::string(248 - folder.size() - 1, 'e');
    ASSERT_EQ(folder.size(), 248u);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    StartPlatform(folder);
    WCHAR module[HIGH_SCORE_PATH_SIZE];
    ASSERT_GT(GetModuleFileNameW(nullptr, module, HIGH_SCORE_PATH_SIZE), 0u);

    WCHAR path[HIGH_SCORE_PATH_SIZE];
    EXPECT_FALSE(HighScoreTable::FilePath(path));
    HighScoreTable table;
    EXPECT_FALSE(TempFolder::Exists(folder + "/Colvanta.dat"));
    HighScoreEntry local[HIGH_SCORE_ENTRIES];
    EXPECT_EQ(table.Load(local, 10), 0);
    table.entries = local;
    EXPECT_EQ(table.Save(), 0);
    EXPECT_FALSE(TempFolder::Exists(folder + "/Colvanta.dat"));
}

// Whatever the table is never written with is kept aside whole at the next save, never replaced;
// the table starts with the entries that could be read before the damage.
TEST_F(HighScoreFileTest, ADamagedFileIsKeptAsideAtTheNextSave) {
    std::string plain;
    {
        WriteTable({{u"Ann", 900}, {u"Bob", 500}});
        plain = TempFolder::ReadAll(DatFile());
    }
    std::string utf16;
    for (char c : std::string("Ann\n900\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    std::string random;
    for (int i = 0; i < 3000; ++i) {
        random += static_cast<char>((i * 7919 + 13) % 256);
    }
    std::string eleven = plain;
    for (int i = 0; i < 10; ++i) {
        eleven += plain.substr(0, plain.find('\n', plain.find('\n') + 1) + 1);
    }
    struct DamagedCase {
        const char* name;
        std::string bytes;
        int entriesKept;  // -1: whatever the bytes happen to give
    };
    const std::vector<DamagedCase> cases = {
        {"UTF-16", "\xFF\xFE" + utf16, 1},
        {"random bytes", random, -1},
        {"cut after a name", plain + plain.substr(0, plain.find('\n') + 1), 2},
        {"more than ten entries", eleven, 10},
        {"a last line without its end", plain.substr(0, plain.size() - 1), 2},
        {"a huge line", plain + std::string(1 << 20, 'x'), 2},
    };
    for (const DamagedCase& damaged : cases) {
        std::filesystem::remove(home.File("Colvanta.dat.bad-1"));
        TempFolder::WriteAll(DatFile(), damaged.bytes);
        HighScoreTable table;
        ASSERT_EQ(table.fileDamaged, 1) << damaged.name;
        if (damaged.entriesKept >= 0) {
            EXPECT_EQ(table.count, damaged.entriesKept) << damaged.name;
        }
        ASSERT_EQ(EnterWithoutDialog(table, 20000, u"New"), 1) << damaged.name;
        EXPECT_EQ(TempFolder::ReadAll(home.File("Colvanta.dat.bad-1")), damaged.bytes) << damaged.name;
        EXPECT_EQ(ReadBack().front(), (Row{u"New", 20000})) << damaged.name;
        EXPECT_EQ(table.fileDamaged, 0) << damaged.name;
    }
    // A whole file is replaced in place, with no copy.
    WriteTable({{u"Ann", 900}});
    std::filesystem::remove(home.File("Colvanta.dat.bad-1"));
    HighScoreTable table;
    EXPECT_EQ(table.fileDamaged, 0);
    ASSERT_EQ(EnterWithoutDialog(table, 20000, u"New"), 1);
    EXPECT_FALSE(TempFolder::Exists(home.File("Colvanta.dat.bad-1")));
}

// A zero inside a name ends the name but not the line: the next entry is still read.
TEST_F(HighScoreFileTest, AZeroInALineEndsTheNameOnly) {
    WriteTable({{u"Ann", 900}, {u"Bob", 500}});
    std::string bytes = TempFolder::ReadAll(DatFile());
    bytes.insert(1, 1, '\0');
    TempFolder::WriteAll(DatFile(), bytes);
    HighScoreTable table;
    HighScoreEntry local[HIGH_SCORE_ENTRIES];
    table.Load(local, -1);
    std::vector<Row> rows = Rows(local);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name.size(), 1u);
    EXPECT_EQ(rows[0].score, 900);
    EXPECT_EQ(rows[1], (Row{u"Bob", 500}));
    EXPECT_EQ(table.fileDamaged, 1);
}

// Something that is not a file at the table's name never hangs the start and is moved aside at
// the first save; a link planted at the temporary name is never written through.
TEST_F(HighScoreFileTest, WhatIsNotAFileIsMovedAsideAndNoLinkIsFollowed) {
    const std::string outside = home.File("outside");
    TempFolder::WriteAll(outside, "keep me");
    struct Thing {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Thing> things = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(DatFile().c_str(), 0600), 0); }},
        {"a folder", [&] { ASSERT_TRUE(std::filesystem::create_directory(DatFile())); }},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", DatFile()); }},
        {"a link to nothing", [&] { std::filesystem::create_symlink(home.File("nowhere"), DatFile()); }},
        // A whole table only the player may read, linked by whoever may write the folder: read
        // through the link, its lines would be copied into the next save.
        {"a link to a readable table",
         [&] {
             WriteTable({{u"Secret", 900}});
             std::filesystem::rename(DatFile(), home.File("private"));
             ASSERT_EQ(chmod(home.File("private").c_str(), 0600), 0);
             std::filesystem::create_symlink(home.File("private"), DatFile());
         }},
    };
    for (const Thing& thing : things) {
        std::filesystem::remove_all(DatFile());
        std::filesystem::remove_all(home.File("Colvanta.dat.bad-1"));
        std::filesystem::remove(home.File("Colvanta.dat.tmp"));
        thing.make();
        std::filesystem::create_symlink(outside, home.File("Colvanta.dat.tmp"));
        HighScoreTable table;
        EXPECT_EQ(table.count, 0) << thing.name;
        ASSERT_EQ(EnterWithoutDialog(table, 300, u"Al"), 1) << thing.name;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(DatFile()))) << thing.name;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(home.File("Colvanta.dat.bad-1"))))
            << thing.name;
        EXPECT_EQ(TempFolder::ReadAll(outside), "keep me") << thing.name;
        EXPECT_EQ(ReadBack(), (std::vector<Row>{{u"Al", 300}})) << thing.name;
    }
}
