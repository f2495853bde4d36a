// Resources: bitmaps decoded into the rows a 24-bit DIB section holds, GDI object handles, the
// lookup by type and number (the named type "WAVE" included), icons, the string table, sounds and
// the export of every resource.
#include "platform/resource_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core_test_fixture.h"
#include "platform/gdi.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "platform/resource_export.h"
#include "platform/sound.h"
#include "support/bmp_bytes.h"

namespace {

// Bytes kept alive for a resource table: each entry's data is followed by two zero bytes.
struct TestResources {
    // Entries of the two vectors belong together by index, so they may only grow together, in Add.
    std::vector<std::string> files;
    std::vector<EmbeddedResource> table;

    void Add(const char* kind, uint32_t number, const char* fileName, const std::string& bytes) {
        files.push_back(bytes + std::string(2, '\0'));
        // The data pointer stays null for now: a later Add may move the strings, and a short
        // string keeps its bytes inside the moved object. The size leaves out the two zero bytes.
        table.push_back({kind, number, fileName, nullptr, bytes.size()});
    }
    // The pointers are set again on every call, so the result holds until the next Add, which may
    // move both vectors.
    std::span<const EmbeddedResource> Span() {
        for (size_t i = 0; i < table.size(); ++i) {
            table[i].data = reinterpret_cast<const unsigned char*>(files[i].data());
        }
        return table;
    }
};

struct RowsCase {
    int width;
    int height;
    int bits;
    bool topDown;
};

class BitmapRowsTest : public testing::TestWithParam<RowsCase> {};

// The picture's top-left pixel is the first triple of the last row in memory; rows are rounded up
// to a multiple of 4 pixels, and the padding pixels are never the picture's.
TEST_P(BitmapRowsTest, RowsAreBottomUpBgrPaddedToFourPixels) {
    const RowsCase& c = GetParam();
    // The fixture has to exist before Platform::Current() is asked and must outlive the handles
    // made below.
    CoreFixture core;
    std::vector<uint32_t> pixels = Gradient(c.width, c.height);
    std::string file = MakeBmp(c.width, c.height, pixels, c.bits, c.topDown);
    HBITMAP bitmap = Platform::Current().Resources().BitmapFromFileData(file.data(), file.size());
    ASSERT_NE(bitmap, nullptr);
    BitmapRows rows = ReadBitmapRows(bitmap);
    ASSERT_NE(rows.rows, nullptr);
    EXPECT_EQ(rows.width, c.width);
    EXPECT_EQ(rows.height, c.height);
    // Rounding is done in pixels, not bytes: 7 pixels become 8, so 24 bytes, and 177 become 180,
    // so 540. A width of 14 gives 16 pixels or 48 bytes, where rounding its 42 bytes up to a
    // multiple of 4 would give only 44.
    size_t stride = static_cast<size_t>((c.width + 3) / 4 * 4) * 3;
    for (int y = 0; y < c.height; ++y) {
        // y counts from the top of the picture and memory from the bottom: with a height of 5, y =
        // 0 is found 4 rows into the memory.
        const BYTE* row = rows.rows + stride * (c.height - 1 - y);
        for (int x = 0; x < c.width; ++x) {
            uint32_t rgb = pixels[static_cast<size_t>(y) * c.width + x];
            // The low byte of 0xRRGGBB, blue, comes first, then green, then red. The loop ends at
            // the picture's width, so the padding bytes are not looked at.
            ASSERT_EQ(row[3 * x], rgb & 0xFF) << x << "," << y;
            ASSERT_EQ(row[3 * x + 1], (rgb >> 8) & 0xFF) << x << "," << y;
            ASSERT_EQ(row[3 * x + 2], (rgb >> 16) & 0xFF) << x << "," << y;
        }
    }
    // The rows live in a section object separate from the bitmap, so each of the two has to be
    // deleted.
    EXPECT_TRUE(DeleteObject(rows.section));
    EXPECT_TRUE(DeleteObject(bitmap));
}

// The shapes cover rounded and exact widths, 8 and 24 bits, and files stored in either direction;
// the rows in memory must look the same for all of them.
INSTANTIATE_TEST_SUITE_P(Shapes, BitmapRowsTest,
                         testing::Values(RowsCase{7, 7, 8, false},     // key pegs: rows of 8 pixels
                                         RowsCase{177, 5, 8, false},   // the board's width: rows of 180
                                         RowsCase{14, 13, 24, false},  // a peg, 24 bits
                                         RowsCase{8, 3, 8, true},      // already a multiple of 4
                                         RowsCase{1, 1, 8, false}));

// The expected bytes are written out by hand here, so an error in the stride formula of the test
// above could not hide the same error in the code.
TEST(BitmapTest, SevenBySevenGivesRowsOfEightPixels) {
    CoreFixture core;
    std::vector<uint32_t> pixels(49, 0x000000);
    pixels[0] = 0x112233;  // top-left
    std::string file = MakeBmp(7, 7, pixels);
    HBITMAP bitmap = Platform::Current().Resources().BitmapFromFileData(file.data(), file.size());
    BitmapRows rows = ReadBitmapRows(bitmap);
    ASSERT_NE(rows.rows, nullptr);
    // Seven rows of 24 bytes; the top-left pixel opens the last of them.
    const BYTE* lastRow = rows.rows + 6 * 24;
    EXPECT_EQ(lastRow[0], 0x33);
    EXPECT_EQ(lastRow[1], 0x22);
    EXPECT_EQ(lastRow[2], 0x11);
    EXPECT_EQ(rows.rows[0], 0x00) << "the first row in memory is the bottom row";
    DeleteObject(rows.section);
    DeleteObject(bitmap);
}

TEST(BitmapTest, HandlesAreCheckedAndFreedOnce) {
    CoreFixture core;
    std::string file = MakeBmp(2, 2, Gradient(2, 2));
    ResourceStore& store = core.GetPlatform().Resources();
    HBITMAP bitmap = Platform::Current().Resources().BitmapFromFileData(file.data(), file.size());
    BitmapRows rows = ReadBitmapRows(bitmap);
    // Loading made one object and reading the rows made another, which is why two handles have to
    // be freed before the count returns to 0.
    EXPECT_EQ(store.Objects().Count(), 2u);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap)) << "a handle is freed once";
    EXPECT_TRUE(DeleteObject(rows.section));
    EXPECT_EQ(store.Objects().Count(), 0u);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(ReadBitmapRows(bitmap).rows, nullptr) << "a freed bitmap cannot be read";
    // The address of the rows was never a handle, so it must be refused like a freed one.
    EXPECT_EQ(ReadBitmapRows(reinterpret_cast<HBITMAP>(const_cast<BYTE*>(rows.rows))).rows, nullptr);
}

TEST(BitmapTest, BytesThatAreNoBitmapGiveNoHandle) {
    CoreFixture core;
    std::string file = MakeBmp(4, 4, Gradient(4, 4));
    EXPECT_EQ(Platform::Current().Resources().BitmapFromFileData("not a bitmap", 12), nullptr);
    // The file header alone takes 14 of these 30 bytes, which leaves far too little for a
    // description and the pixels.
    EXPECT_EQ(Platform::Current().Resources().BitmapFromFileData(file.data(), 30), nullptr) << "cut short";
    EXPECT_EQ(Platform::Current().Resources().BitmapFromFileData(nullptr, 0), nullptr);
}

class ResourceLookupTest : public testing::Test {
protected:
    ResourceLookupTest() {
        // Number 104 is used by a bitmap and by a dialog, so a lookup that ignored the type would
        // return the wrong entry.
        resources.Add("bitmap", 104, "bitmap-104.bmp", MakeBmp(3, 2, Gradient(3, 2)));
        resources.Add("wave", 135, "wave-135.wav", "RIFF....WAVEfmt ");
        resources.Add("dialog", 104, "dialog-104.txt", "DIALOG 104\n");
        // The length is given because the bytes include zeros, the first of which would otherwise
        // end the string.
        resources.Add("icon", 101, "icon-101.ico", std::string("\0\0\1\0", 4));
        resources.Add("menubar", 151, "menubar-151.bin", std::string("\x97\0\2\0", 4));
        // Line ends of both kinds and two lines that do not parse are mixed in, so the good lines
        // must be read in spite of their neighbours.
        resources.Add("strings", 0, "strings.txt",
                      "# the string table\n"
                      "100 \"Help\"\n"
                      "101 \"two\\r\\nlines, \\\"quoted\\\" and \\\\\"\r\n"
                      "102 \"Caf\xC3\xA9\"\n"
                      "103 \"\"\n"
                      "bad line\n"
                      "104 \"not closed\n");
        // The span is taken only after the last Add, since another Add could leave the platform
        // with pointers to moved memory. That is why core is a pointer filled in here and not a
        // plain member.
        core = std::make_unique<CoreFixture>(CoreOptions{.resources = resources.Span()});
    }

    // Declared before core and therefore destroyed after it: the platform reads these bytes for as
    // long as it lives.
    TestResources resources;
    std::unique_ptr<CoreFixture> core;
};

TEST_F(ResourceLookupTest, FindsByNumberedAndNamedTypes) {
    struct Case {
        uintptr_t number;
        LPCWSTR type;
        const char* file;  // null: not found
    };
    // Type names match in any case but only as a whole: "wave" finds the sound and "WAVES" does
    // not. A number counts only together with its type, so 104 as a menu and 135 as a bitmap are
    // not found.
    const Case cases[] = {{135, u"WAVE", "wave-135.wav"},
                          {135, u"wave", "wave-135.wav"},
                          {104, RT_DIALOG, "dialog-104.txt"},
                          {104, RT_BITMAP, "bitmap-104.bmp"},
                          {101, RT_GROUP_ICON, "icon-101.ico"},
                          {151, RT_RCDATA, "menubar-151.bin"},
                          {136, u"WAVE", nullptr},
                          {135, u"WAVES", nullptr},
                          {104, RT_MENU, nullptr},
                          {135, RT_BITMAP, nullptr}};
    for (const Case& c : cases) {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCE(c.number), c.type);
        if (c.file == nullptr) {
            EXPECT_EQ(found, nullptr) << c.number;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.file;
        // The handle is the address of the table entry itself, so the cast leads straight back to
        // it.
        const auto* entry = reinterpret_cast<const EmbeddedResource*>(found);
        EXPECT_STREQ(entry->fileName, c.file);
        HGLOBAL loaded = LoadResource(nullptr, found);
        // Pointers are compared, not contents: the caller gets the table's own bytes and no copy,
        // so there is nothing to free.
        EXPECT_EQ(LockResource(loaded), entry->data);
        EXPECT_EQ(SizeofResource(nullptr, found), entry->size);
    }
    EXPECT_EQ(FindResourceW(nullptr, u"named", RT_DIALOG), nullptr) << "only numbered names exist";
}

TEST_F(ResourceLookupTest, ForeignHandlesAreRefused) {
    int notAResource = 0;
    // The address is a real one but points to no table entry, so the handle has to be checked
    // against the table before it is read.
    auto* bogus = reinterpret_cast<HRSRC>(&notAResource);
    EXPECT_EQ(LoadResource(nullptr, bogus), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, bogus), 0u);
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(bogus)), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(ResourceLookupTest, LoadsBitmapsByNumber) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCE(104));
    ASSERT_NE(bitmap, nullptr);
    HBITMAP again = LoadBitmapW(nullptr, MAKEINTRESOURCE(104));
    EXPECT_NE(again, bitmap) << "each load is its own object, deleted by its caller";
    EXPECT_EQ(ReadBitmapRows(bitmap).width, 3);
    // An unused number and a name in place of a number both give a null handle.
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(123)), nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, u"name"), nullptr);
}

TEST_F(ResourceLookupTest, IconsHaveOneHandleEach) {
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCE(101));
    ASSERT_NE(icon, nullptr);
    // Unlike bitmaps, icons are shared: loading the same number again returns the same handle.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCE(101)), icon);
    EXPECT_STREQ(core->GetPlatform().Resources().IconResource(icon)->fileName, "icon-101.ico");
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCE(132)), nullptr);
}

TEST_F(ResourceLookupTest, StringsWithEscapesTruncation) {
    struct Case {
        UINT id;
        // The room is counted in units and includes the terminator, while the expected length does
        // not: 3 units hold "He" and a zero, so the length is 2.
        int bufferMax;
        int length;
        std::u16string text;
    };
    const Case cases[] = {{100, 32, 4, u"Help"},
                          {100, 3, 2, u"He"},  // cut to fit, always terminated
                          {101, 64, 26, u"two\r\nlines, \"quoted\" and \\"},
                          {102, 8, 4, u"Caf\u00E9"},
                          {103, 8, 0, u""},
                          {104, 8, 0, u""},  // a line that does not parse is no string
                          {999, 8, 0, u""}};
    for (const Case& c : cases) {
        WCHAR buffer[64];
        // The filler makes a forgotten terminator visible, because the text read back would then
        // run on into '#'.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(LoadStringW(nullptr, c.id, buffer, c.bufferMax), c.length) << c.id;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.id;
    }
    // With no room at all not even a terminator may be written, so the one unit has to stay as it
    // is.
    WCHAR untouched = u'#';
    EXPECT_EQ(LoadStringW(nullptr, 100, &untouched, 0), 0);
    EXPECT_EQ(untouched, u'#');
}

TEST_F(ResourceLookupTest, SoundsArePlayedAndEveryRequestTraced) {
    const DWORD flags = SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;
    // SND_RESOURCE is 0x40004, SND_NOWAIT 0x2000, SND_NODEFAULT 2 and SND_ASYNC 1, which add up to
    // 0x42007.
    EXPECT_EQ(flags, 0x42007u);
    EXPECT_TRUE(PlaySoundW(MAKEINTRESOURCE(135), nullptr, flags));
    EXPECT_FALSE(PlaySoundW(MAKEINTRESOURCE(146), nullptr, flags)) << "missing: silence";
    EXPECT_FALSE(PlaySoundW(u"C:\\file.wav", nullptr, SND_ASYNC)) << "only resource sounds exist";
    EXPECT_EQ(core->GetHost().WavesPlayed(), 1);
    // The missing sound 146 is traced just like the one that was played, but the request for a
    // file path leaves no line.
    EXPECT_EQ(core->TraceLines(), (std::vector<std::string>{"0 sound 135", "0 sound 146"}));
}

TEST_F(ResourceLookupTest, ExportWritesEveryResourceAsItsFile) {
    // Neither of the two folders exists yet, so the export has to create both levels.
    std::string folder = core->Home() + "/exported/deeper";
    std::string error;
    ASSERT_TRUE(ExportResources(resources.Span(), folder, error)) << error;
    for (const EmbeddedResource& entry : resources.Span()) {
        // Built from the entry's own size, so the two zero bytes that follow it in memory must not
        // reach the file.
        std::string bytes(reinterpret_cast<const char*>(entry.data), entry.size);
        EXPECT_EQ(TempFolder::ReadAll(folder + "/" + entry.fileName), bytes) << entry.fileName;
    }
    TempFolder::WriteAll(core->Home() + "/plain", "x");
    EXPECT_FALSE(ExportResources(resources.Span(), core->Home() + "/plain", error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

// Files are replaced only in an earlier export; a link inside the folder is never written through,
// and a folder holding anything else, even without one of the export's names, is refused before
// anything is written.
TEST_F(ResourceLookupTest, ExportNeverFollowsALinkNorOverwritesWhatItDidNotWrite) {
    const std::string outside = core->Home() + "/outside.txt";
    struct Folder {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // name, content ("->" + target: a link)
        bool exported;
    };
    const std::vector<Folder> folders = {
        {"an earlier export", {{"strings.txt", "old"}, {"wave-135.wav", "old"}}, true},
        {"an empty folder", {}, true},
        {"other files only", {{"notes.txt", "mine"}}, false},
        {"a link at a name", {{"strings.txt", "->" + outside}}, false},
        {"a name beside other files", {{"strings.txt", "mine"}, {"notes.txt", "mine"}}, false},
    };
    int n = 0;
    for (const Folder& folder : folders) {
        // Written afresh for every case, so damage done in one case cannot be mistaken for damage
        // in the next.
        TempFolder::WriteAll(outside, "keep me");
        const std::string path = core->Home() + "/out" + std::to_string(n++);
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        for (const auto& [name, content] : folder.files) {
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the content begins with "->".
            if (content.rfind("->", 0) == 0) {
                ASSERT_EQ(symlink(content.substr(2).c_str(), (path + "/" + name).c_str()), 0);
            } else {
                TempFolder::WriteAll(path + "/" + name, content);
            }
        }
        std::string error;
        EXPECT_EQ(ExportResources(resources.Span(), path, error), folder.exported) << folder.what << ": " << error;
        EXPECT_EQ(TempFolder::ReadAll(outside), "keep me") << folder.what;
        for (const auto& [name, content] : folder.files) {
            // Tells whether the name is one the export writes. Only such files, and only in a
            // folder that was accepted, may have changed.
            bool ours = false;
            for (const EmbeddedResource& entry : resources.Span()) {
                ours = ours || name == entry.fileName;
            }
            struct stat info = {};
            // lstat is used so that a link is seen as a link and not as the file outside that it
            // points to.
            ASSERT_EQ(lstat((path + "/" + name).c_str(), &info), 0) << folder.what;
            if (!folder.exported || !ours) {
                // Refused or not the export's: left exactly as it was.
                EXPECT_EQ(S_ISLNK(info.st_mode), content.rfind("->", 0) == 0) << folder.what;
                if (!S_ISLNK(info.st_mode)) {
                    EXPECT_EQ(TempFolder::ReadAll(path + "/" + name), content) << folder.what;
                }
            } else {
                EXPECT_NE(TempFolder::ReadAll(path + "/" + name), content) << folder.what << " " << name;
            }
        }
        if (!folder.exported) {
            EXPECT_NE(error.find("neither empty nor an earlier export"), std::string::npos) << error;
            // The bitmap is the first entry of the table, so its absence shows that the refusal
            // came before the first file was written.
            EXPECT_FALSE(TempFolder::Exists(path + "/bitmap-104.bmp")) << folder.what << ": nothing written";
        }
    }
}

TEST(StringTableTest, ParsesNumbersAndQuotedTexts) {
    auto table = ParseStringTable("1 \"a\"\n  \n2\t\"b c\"  \n#3 \"comment\"\n4 \"x\\q\"\n5 \"tab\"extra\"\n");
    // The size is checked before the lookups, because indexing a map with a missing number would
    // add an entry.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1], u"a");
    EXPECT_EQ(table[2], u"b c");
}

}  // namespace
