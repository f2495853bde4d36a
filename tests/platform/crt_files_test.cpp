// Wide text files and handset paths.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/home_paths.h"
#include "platform/platform.h"
#include "platform/utf16.h"
#include "support/platform_fixture.h"
#include "support/temp_folder.h"

namespace {

// A handset path for a real one, as the game would hold it.
std::u16string Handset(const std::string& real) {
    return homePaths::HandsetFormOf(real);
}

// Opens by handset path, so the tests using it also go through the mapping back to a real path.
FILE* Open(const std::string& real, const char16_t* mode) {
    return _wfopen(Handset(real).c_str(), mode);
}

}  // namespace

TEST(CrtFilesTest, WideLinesRoundTripEveryCodeUnitSequence) {
    TempFolder folder;
    std::string file = folder.File("lines.txt");
    // A fixed seed gives the same sequence of random numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    // Units from every region: ASCII, accents, lone and paired surrogates in either order, the top.
    const char16_t pool[] = {u' ',   u'A',   u'~',   0x7F,   0x80,   0xE9,   0x7FF,  0x800, 0xD7FF, 0xD800,
                             0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFE, 0xFFFF, 0x12,  u'\r',  0xD83D};
    // The pool holds neither a newline nor a zero: the first would split a line in two on reading,
    // the second would cut it short at c_str().
    std::vector<std::u16string> lines;
    for (int i = 0; i < 400; ++i) {
        std::u16string line;
        for (int n = std::uniform_int_distribution<int>(0, 30)(random); n > 0; --n) {
            line += pool[std::uniform_int_distribution<size_t>(0, std::size(pool) - 1)(random)];
        }
        lines.push_back(line);
    }
    FILE* out = Open(file, u"w");
    ASSERT_NE(out, nullptr);
    for (const std::u16string& line : lines) {
        ASSERT_EQ(fputws((line + u"\n").c_str(), out), 0);
    }
    fclose(out);

    FILE* in = Open(file, u"r");
    ASSERT_NE(in, nullptr);
    for (const std::u16string& line : lines) {
        // A line has at most 30 units, so with its newline and terminator it needs 32 and one call
        // reads it whole.
        WCHAR buffer[64];
        ASSERT_NE(fgetws(buffer, 64, in), nullptr);
        ASSERT_EQ(std::u16string(buffer), line + u"\n");
    }
    WCHAR buffer[64];
    EXPECT_EQ(fgetws(buffer, 64, in), nullptr);
    fclose(in);
}

// Checks the bytes on disk, which the round trip above cannot: a writer and a reader with the same
// mistake would still agree there.
TEST(CrtFilesTest, WellFormedTextIsPlainUtf8AndLoneSurrogatesKeepTheirOwnForm) {
    TempFolder folder;
    std::string file = folder.File("bytes.txt");
    FILE* out = Open(file, u"w");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(fputws(u"J\u00e9 \U0001F600\n", out), 0);
    // The x keeps the two surrogates from forming a pair. Each is then written as the three bytes
    // of its own value, 0xD800 as ED A0 80 and 0xDC01 as ED B0 81.
    const WCHAR lone[] = {0xD800, u'x', 0xDC01, 0};
    ASSERT_EQ(fputws(lone, out), 0);
    fclose(out);
    EXPECT_EQ(TempFolder::ReadAll(file), "J\xC3\xA9 \xF0\x9F\x98\x80\n\xED\xA0\x80x\xED\xB0\x81");
}

TEST(CrtFilesTest, ReadsInPiecesThatFitTheBufferWithoutSplittingAPair) {
    TempFolder folder;
    std::string file = folder.File("pieces.txt");
    TempFolder::WriteAll(file, "abcdef\nab\xF0\x9F\x98\x80\nlast\xFF");
    // `count` includes the terminator, so 4 leaves room for three units.
    struct Piece {
        int count;
        std::u16string expected;
    };
    // After "ab" one unit is free, but the emoji needs two, so the piece ends early and the pair
    // opens the next one, where pair and newline fill the three units exactly. The stray byte 0xFF
    // at the end reads as U+FFFD.
    const Piece pieces[] = {
        {4, u"abc"}, {4, u"def"}, {4, u"\n"}, {4, u"ab"}, {4, u"\U0001F600\n"}, {64, u"last\uFFFD"},
    };
    FILE* in = Open(file, u"r");
    ASSERT_NE(in, nullptr);
    for (const Piece& piece : pieces) {
        WCHAR buffer[64];
        ASSERT_NE(fgetws(buffer, piece.count, in), nullptr);
        EXPECT_EQ(std::u16string(buffer), piece.expected);
    }
    WCHAR buffer[4];
    EXPECT_EQ(fgetws(buffer, 4, in), nullptr);
    fclose(in);
}

TEST(CrtFilesTest, StreamsReadDamagedBytesAsTextInMemoryDoes) {
    // A damaged high-score file: every kind of bad sequence, and the bytes that break them.
    const std::string bytes =
        "a\x80z\xE0\x80\x80|\xED\xA0\x80|\xF0\x9F\x98z|\xE2\xC3\xA9|\xC0\xAF|\xF4\x90\x80\x80|\xE2\x82";
    TempFolder folder;
    std::string file = folder.File("damaged.txt");
    TempFolder::WriteAll(file, bytes);
    FILE* in = Open(file, u"r");
    ASSERT_NE(in, nullptr);
    WCHAR buffer[128];
    ASSERT_NE(fgetws(buffer, 128, in), nullptr);
    fclose(in);
    // The expected text comes from the in-memory decoder, so this test demands that the two agree;
    // a change to how one treats bad bytes has to be made in both.
    EXPECT_EQ(std::u16string(buffer), utf16::FromUtf8Loose(bytes));
}

TEST(CrtFilesTest, OpenModes) {
    TempFolder folder;
    std::string file = folder.File("Colvanta.dat");
    // Reading does not create a missing file, which the exclusive open below relies on.
    EXPECT_EQ(Open(file, u"r"), nullptr);

    FILE* created = Open(file, u"wx");
    ASSERT_NE(created, nullptr);
    fputws(u"kept", created);
    fclose(created);
    EXPECT_EQ(Open(file, u"wx"), nullptr);  // never empties a file that is there
    EXPECT_EQ(TempFolder::ReadAll(file), "kept");
    // A mode that is empty, unknown, out of order or a wrong combination gives null and leaves the
    // file alone; "x" is refused with reading.
    for (const char16_t* bad : {u"", u"q", u"rw", u"rx", u"+r"}) {
        EXPECT_EQ(Open(file, bad), nullptr) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
    }
    FILE* read = Open(file, u"rb");
    ASSERT_NE(read, nullptr);
    fclose(read);
    FILE* emptied = Open(file, u"w");
    ASSERT_NE(emptied, nullptr);
    fclose(emptied);
    EXPECT_EQ(TempFolder::ReadAll(file), "");

    EXPECT_EQ(GetFileAttributesW(Handset(file).c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(Handset(folder.Path()).c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(Handset(folder.File("missing")).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(CrtFilesTest, HandsetPathsMapBackOntoTheHomeFolder) {
    // `module` is the path reported for the program: the home folder with backslashes for slashes,
    // and the program's name at the end.
    struct HomeCase {
        std::string home;
        std::u16string module;
    };
    const HomeCase cases[] = {
        {"/home/me/.local/share/colvanta", u"\\home\\me\\.local\\share\\colvanta\\colvanta"},
        {"/home/me/games/", u"\\home\\me\\games\\colvanta"},
        {"/", u"\\colvanta"},
        {"/tmp/J\xC3\xB6rg", u"\\tmp\\J\u00f6rg\\colvanta"},
        {"/tmp/odd\\name", u"\\tmp\\odd\\name\\colvanta"},  // a backslash in a real folder name
        {"relative/home", u"relative\\home\\colvanta"},
    };
    for (const HomeCase& c : cases) {
        std::u16string module = homePaths::ModulePath(c.home);
        EXPECT_EQ(module, c.module) << c.home;
        // What the game does with it: cut after the last backslash, add its file name.
        std::u16string dat = module.substr(0, module.rfind(u'\\') + 1) + u"Colvanta.dat";
        // Drops a trailing slash as the mapping does. The root becomes an empty string in the
        // comparison, so the expected path is "/Colvanta.dat" and not one with two slashes.
        std::string folder = c.home.size() > 1 && c.home.back() == '/' ? c.home.substr(0, c.home.size() - 1) : c.home;
        // For the folder "odd\name" the backslash must survive, so the home part has to be
        // restored from the real folder and not by turning each backslash into a slash.
        EXPECT_EQ(homePaths::RealPathOf(dat, c.home), (folder == "/" ? "" : folder) + "/Colvanta.dat") << c.home;
    }
    EXPECT_EQ(homePaths::RealPathOf(u"\\other\\place\\x.txt", "/home/me"), "/other/place/x.txt");
    // "meadow" starts with the same letters as the home folder "me" but is a different folder, and
    // has to come out whole.
    EXPECT_EQ(homePaths::RealPathOf(u"\\home\\meadow\\x", "/home/me"), "/home/meadow/x");
}

namespace {

// googletest makes a new fixture object for each test, so the platform is set up and taken down
// with it.
class CrtModulePathTest : public ::testing::Test {
protected:
    PlatformFixture platform;
};

}  // namespace

TEST_F(CrtModulePathTest, TheProgramIsReportedInItsHomeAndAPathThatDoesNotFitFails) {
    std::u16string expected = homePaths::HandsetFormOf(platform.Home()) + u"\\colvanta";
    struct SizeCase {
        DWORD size;
        DWORD result;
    };
    const DWORD length = static_cast<DWORD>(expected.size());
    // The size counts the terminator: length + 1 is the smallest that fits, and length itself
    // already fails with 0.
    const SizeCase cases[] = {{260, length}, {length + 1, length}, {length, 0}, {5, 0}, {1, 0}};
    for (const SizeCase& c : cases) {
        // One unit more than the function is told of, filled with a mark that shows whether it
        // wrote past its limit.
        std::vector<WCHAR> buffer(c.size + 1, u'#');
        EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), c.size), c.result) << c.size;
        // A failed call still leaves a terminated, empty string, even when the size is 1.
        EXPECT_EQ(std::u16string(buffer.data()), c.result != 0 ? expected : u"") << c.size;
        EXPECT_EQ(buffer[c.size], u'#') << "written past the buffer of " << c.size;
    }

    // The game's file beside the program opens in the home folder.
    std::u16string dat = expected.substr(0, expected.rfind(u'\\') + 1) + u"Colvanta.dat";
    FILE* file = _wfopen(dat.c_str(), u"w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_TRUE(TempFolder::Exists(platform.Home() + "/Colvanta.dat"));
    EXPECT_EQ(GetFileAttributesW(dat.c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileW(dat.c_str()));
    EXPECT_EQ(GetFileAttributesW(dat.c_str()), INVALID_FILE_ATTRIBUTES);
}
