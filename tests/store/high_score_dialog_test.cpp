// The high-score dialog: the table as the screen shows it, the name field over a new score's row,
// the keys that edit it, what reaches the file, and a file that cannot take the new score.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/crt.h"
#include "platform/home_paths.h"
#include "platform/window.h"
#include "store/high_score_table.h"
#include "support/dialog_fixture.h"

namespace {

constexpr uint32_t PAGE = 0xFFFFFF;
constexpr int DONE = 40032;

struct Row {
    std::u16string name;
    int32_t score;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << std::string(row.name.begin(), row.name.end()) << "=" << row.score;
}

class HighScoreDialogTest : public ::testing::Test {
protected:
    std::string DatFile() const { return f.Home() + "/Colvanta.dat"; }

    // Lines as the game's file holds them, each shifted.
    void WriteLines(const std::vector<std::u16string>& lines) const {
        FILE* file = _wfopen(homePaths::HandsetFormOf(DatFile()).c_str(), u"w");
        ASSERT_NE(file, nullptr);
        for (std::u16string line : lines) {
            HighScoreTable::EncodeText(line.data());
            fputws((line + u"\n").c_str(), file);
        }
        fclose(file);
    }
    void WriteTable(const std::vector<Row>& rows) const {
        std::vector<std::u16string> lines;
        for (const Row& row : rows) {
            lines.push_back(row.name);
            const std::string digits = std::to_string(row.score);
            lines.emplace_back(digits.begin(), digits.end());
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
    static std::vector<Row> Ten() {
        std::vector<Row> rows;
        for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
            rows.push_back({u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i)), 9000 - 700 * i});
        }
        return rows;
    }

    // The text as the dialog should show it, drawn alone on a white page, against the screen in
    // the band from x to right: the number of pixels that differ.
    int Mismatches(int x, int y, const std::u16string& text, int right) {
        const TextRenderer& font = f.Dialogs().Text();
        Canvas expected(176, 220);
        expected.Fill(PAGE);
        font.Draw(expected, x, y, text, 0);
        int differ = 0;
        for (int row = y; row < y + font.LineHeight(); ++row) {
            for (int column = x; column < right; ++column) {
                differ += expected.PixelAt(column, row) != f.host.Pixel(column, row) ? 1 : 0;
            }
        }
        return differ;
    }

    DialogFixture f;
};

TEST_F(HighScoreDialogTest, AnEmptyTableShowsOnlyItsTitle) {
    HighScoreTable table;
    f.host.Check([&] {
        ASSERT_NE(f.Dialogs().ActiveDialog(), nullptr);
        EXPECT_EQ(HighScoreTable::nameEdit, nullptr);
        const RECT client = f.Dialogs().ScreenRectOf(f.Dialogs().ActiveDialog());
        const int line = f.Dialogs().Text().LineHeight();
        EXPECT_GT(f.host.CountDifferent(RECT{0, client.top, 176, client.top + line}, PAGE), 30);
        EXPECT_EQ(f.host.CountDifferent(RECT{0, client.top + line, 176, client.bottom}, PAGE), 0);
        // The title is centred.
        EXPECT_EQ(f.host.CountDifferent(RECT{0, client.top, 40, client.top + line}, PAGE), 0);
        EXPECT_EQ(f.host.CountDifferent(RECT{136, client.top, 176, client.top + line}, PAGE), 0);
    });
    f.host.Key(VK_F1);
    EXPECT_EQ(table.Show(nullptr, nullptr), 1);
    EXPECT_EQ(f.TraceLines("dialog"), (std::vector<std::string>{"dialog 402 open", "dialog 402 close 40032"}));
    EXPECT_EQ(table.entries, nullptr);
}

TEST_F(HighScoreDialogTest, AFullTableShowsNamesAndSevenDigitScores) {
    std::vector<Row> rows = Ten();
    rows[3] = {u"Zoë Ångstr", 2640};
    rows[9] = {u"", 7};
    WriteTable(rows);
    HighScoreTable table;
    f.host.Check([&] {
        for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
            const int y = 18 + 16 * i;
            char digits[16];
            std::snprintf(digits, sizeof digits, "%07d", rows[i].score);
            const std::string score = digits;
            EXPECT_EQ(Mismatches(5, y, rows[i].name, 118), 0) << "name of row " << i;
            EXPECT_EQ(Mismatches(120, y, std::u16string(score.begin(), score.end()), 176), 0) << "score of row " << i;
        }
    });
    f.host.Key(VK_F1);
    table.Show(nullptr, nullptr);
}

// Scores the game never writes, from a damaged file: a negative one keeps its sign, a long one
// moves left to show whole; an ordinary one stays where it always is.
TEST_F(HighScoreDialogTest, ScoresFromADamagedFileShowWhole) {
    const std::vector<Row> rows = {{u"Big", 2147483647}, {u"Neg", -5}, {u"Low", -2147483647 - 1}, {u"Norm", 2640}};
    WriteTable(rows);
    HighScoreTable table;
    f.host.Check([&] {
        const TextRenderer& font = f.Dialogs().Text();
        struct Shown {
            std::u16string text;
            bool atItsPlace;
        };
        const Shown shown[] = {{u"2147483647", false}, {u"-000005", true}, {u"-2147483648", false}, {u"0002640", true}};
        for (int i = 0; i < 4; ++i) {
            const int y = 18 + 16 * i;
            const int width = font.Width(shown[i].text);
            const int x = shown[i].atItsPlace ? 120 : 176 - width;
            EXPECT_LE(x + width, 176) << i;
            EXPECT_EQ(Mismatches(x, y, shown[i].text, 176), 0) << "score of row " << i;
        }
    });
    f.host.Key(VK_F1);
    table.Show(nullptr, nullptr);
}

TEST_F(HighScoreDialogTest, TheNameFieldLiesOverTheNewRowWithItsPlaceholderSelected) {
    WriteTable({{u"Ann", 3000}, {u"Bob", 2000}, {u"Cy", 1000}});
    HighScoreTable table;
    ASSERT_TRUE(table.Qualifies(2500));
    f.host.Check([&] {
        HWND field = HighScoreTable::nameEdit;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(HighScoreTable::editRow, 1);
        EXPECT_EQ(GetFocus(), field);
        const RECT at = f.Dialogs().ScreenRectOf(field);
        const RECT client = f.Dialogs().ScreenRectOf(f.Dialogs().ActiveDialog());
        EXPECT_EQ(at.left - client.left, 5);
        EXPECT_EQ(at.top - client.top, 16 * 2 + 2);
        EXPECT_EQ(at.right - at.left, 113);
        EXPECT_EQ(at.bottom - at.top, 18);
        const EditText* edit = f.Dialogs().EditState(field);
        ASSERT_NE(edit, nullptr);
        // The field a host opens its keyboard for, with its limit.
        EXPECT_EQ(f.Dialogs().TypingField(), edit);
        EXPECT_EQ(edit->Limit(), 10);
        EXPECT_EQ(edit->Text(), u"???");
        EXPECT_EQ(edit->SelectionStart(), 0);
        EXPECT_EQ(edit->SelectionEnd(), 3);
        // The selection shows: a band that is neither page nor ink, behind light letters.
        const uint32_t band = f.host.Pixel(at.left + 2, at.top + 1);
        EXPECT_NE(band, PAGE);
        EXPECT_NE(band, 0u);
        // The rows around it are the file's, moved down for the new one.
        EXPECT_EQ(Mismatches(5, 18, u"Ann", 118), 0);
        EXPECT_EQ(Mismatches(5, 18 + 32, u"Bob", 118), 0);
        EXPECT_EQ(Mismatches(5, 18 + 48, u"Cy", 118), 0);
        EXPECT_EQ(Mismatches(120, 18 + 16, u"0002500", 176), 0);
    });
    f.host.Key(VK_F1);
    EXPECT_EQ(table.EnterScore(nullptr, nullptr, 2500), 1);
    EXPECT_EQ(ReadBack(), (std::vector<Row>{{u"Ann", 3000}, {u"???", 2500}, {u"Bob", 2000}, {u"Cy", 1000}}));
}

TEST_F(HighScoreDialogTest, KeysEditTheNameAndDoneStoresIt) {
    const struct {
        const char* what;
        std::vector<std::pair<std::u16string, UINT>> keys;  // typed text, then a key (0: none)
        std::u16string stored;
    } cases[] = {
        {"typing replaces the placeholder", {{u"Ann", 0}}, u"Ann"},
        {"a name with spaces", {{u"Ann Lee Jr", 0}}, u"Ann Lee Jr"},
        {"accents", {{u"Zoë Ångström", 0}}, u"Zoë Ångstr"},
        {"ten characters at most", {{u"ABCDEFGHIJKLMNOP", 0}}, u"ABCDEFGHIJ"},
        {"Back deletes the character before the caret", {{u"Anna", VK_ESCAPE}, {u"e", 0}}, u"Anne"},
        {"Back on the placeholder leaves an empty name", {{u"", VK_ESCAPE}}, u""},
        {"left and right move the caret", {{u"Bb", VK_LEFT}, {u"o", VK_RIGHT}, {u"!", 0}}, u"Bob!"},
        // The desktop's space bar is the action key and a typed space: the name goes on.
        {"the action key does not end the name", {{u"Di", VK_RETURN}, {u" Li", 0}}, u"Di Li"},
    };
    for (const auto& c : cases) {
        DialogFixture fixture;
        HighScoreTable table;
        for (const auto& [text, key] : c.keys) {
            fixture.host.Type(text);
            if (key != 0) {
                fixture.host.Key(key);
            }
        }
        // Back never closes the dialog: it is still open for Done.
        fixture.host.Check([&] { EXPECT_NE(fixture.Dialogs().ActiveDialog(), nullptr) << c.what; });
        fixture.host.Key(VK_F1);
        table.EnterScore(nullptr, nullptr, 500);
        HighScoreTable reader;
        HighScoreEntry read[HIGH_SCORE_ENTRIES];
        reader.Load(read, -1);
        EXPECT_EQ(Rows(read), (std::vector<Row>{{c.stored, 500}})) << c.what;
        const std::vector<std::string> closes = fixture.TraceLines("close");
        EXPECT_EQ(closes.back(), "dialog 402 close " + std::to_string(DONE)) << c.what;
    }
}

TEST_F(HighScoreDialogTest, ClosingKeepsThePlaceholder) {
    WriteTable({{u"Ann", 3000}});
    HighScoreTable table;
    f.host.Type(u"Bob");
    f.host.Event(HostEvent::Kind::Close);
    table.EnterScore(nullptr, nullptr, 4000);
    EXPECT_EQ(ReadBack(), (std::vector<Row>{{u"???", 4000}, {u"Ann", 3000}}));
    EXPECT_EQ(table.lowest, 3000);
    EXPECT_EQ(table.count, 2);
}

TEST_F(HighScoreDialogTest, AFileThatChangedAndHasNoRoomIsLeftAsItIs) {
    HighScoreTable table;
    ASSERT_TRUE(table.Qualifies(100));  // the file is empty when the game checks
    // Meanwhile another copy of the game filled the table with better scores, one of them under
    // a name longer than a name field, which a rewrite would cut.
    std::vector<Row> rows = Ten();
    rows[2].name = u"A very long name";
    WriteTable(rows);
    const std::string before = TempFolder::ReadAll(DatFile());
    f.host.Check([&] { EXPECT_EQ(HighScoreTable::nameEdit, nullptr); });
    f.host.Key(VK_F1);
    EXPECT_EQ(table.EnterScore(nullptr, nullptr, 100), 1);
    EXPECT_EQ(TempFolder::ReadAll(DatFile()), before);
}

TEST_F(HighScoreDialogTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    WriteTable(Ten());
    const std::string before = TempFolder::ReadAll(DatFile());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file is there but cannot be read; the folder still takes a new file.
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || chown(f.Home().c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
                chown(DatFile().c_str(), nobody->pw_uid, nobody->pw_gid) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0) {
                _exit(3);
            }
        }
        chmod(DatFile().c_str(), 0200);
        HighScoreTable table;
        bool noField = false;
        f.host.Check([&] { noField = HighScoreTable::nameEdit == nullptr; });
        f.host.Key(VK_F1);
        table.EnterScore(nullptr, nullptr, 99999);
        _exit(noField ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "cannot make an unreadable file here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    chmod(DatFile().c_str(), 0600);
    EXPECT_EQ(TempFolder::ReadAll(DatFile()), before);
}

}  // namespace
