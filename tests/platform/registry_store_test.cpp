// The registry store on its own: what it keeps, how it answers, and what reaches the disk when.
#include "platform/registry_store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/temp_folder.h"

namespace {

// The path is relative to the current user's root and has no backslash at either end, because
// OpenKey refuses both forms. Tests that look into a parsed file put the root's name in front of
// it.
const std::u16string GAME_KEY = u"Software\\Brenholt\\Colvanta";

// The units are copied in the machine's own byte order and no terminator is added, so u"ABCD"
// becomes 8 bytes, not 10. Sizes expected elsewhere count on this.
std::vector<BYTE> Bytes(const std::u16string& text) {
    std::vector<BYTE> out(text.size() * 2);
    // An empty vector may hand out a null pointer, and memcpy must not be given one even for a
    // length of zero.
    if (!text.empty()) {
        std::memcpy(out.data(), text.data(), out.size());
    }
    return out;
}

std::vector<BYTE> Dword(uint32_t value) {
    std::vector<BYTE> out(4);
    std::memcpy(out.data(), &value, 4);
    return out;
}

// A failed open is noted but does not stop the test, which then goes on with a null handle. Each
// call opens a handle of its own, even when the key already has one.
HKEY OpenGameKey(RegistryStore& store, bool* created = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(store.OpenKey(RegistryStore::CurrentUserRoot(), GAME_KEY, &key, created), ERROR_SUCCESS);
    return key;
}

// The assertion leaves only this helper, not the test that called it, so a refused value is
// reported and the test carries on without it.
void Set(RegistryStore& store, HKEY key, const std::u16string& name, DWORD type, const std::vector<BYTE>& data) {
    ASSERT_EQ(store.SetValue(key, name, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
}

// Two queries are needed: the first has no buffer and only learns the size, the second fills a
// buffer of exactly that size. A missing value fails the test and comes back with empty data.
RegistryValue Get(const RegistryStore& store, HKEY key, const std::u16string& name) {
    RegistryValue value;
    DWORD size = 0;
    EXPECT_EQ(store.QueryValue(key, name, &value.type, nullptr, &size), ERROR_SUCCESS);
    value.data.resize(size);
    EXPECT_EQ(store.QueryValue(key, name, &value.type, value.data.data(), &size), ERROR_SUCCESS);
    return value;
}

struct StoredCase {
    const char* what;
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
};

// The list is built anew on each call, so the loop that writes and the loop that checks compare
// equal but separate copies. Names must stay distinct: a second value of the same name would
// replace the first.
std::vector<StoredCase> AwkwardValues() {
    // Several entries cannot be written in the plain form of their type: three bytes are not whole
    // 16-bit units, a lone surrogate has no UTF-8 form, and two bytes are no dword. The text with
    // a zero inside gets its length, 5, spelled out because the zero would otherwise end it.
    return {
        {"dword", u"Level", REG_DWORD, Dword(100)},
        {"letters", u"LS", REG_SZ, Bytes(u"ABCD")},
        {"empty string", u"L1", REG_SZ, {}},
        {"quotes and backslashes", u"Q\"uo\\te", REG_SZ, Bytes(u"a\"b\\c\\\"")},
        {"odd byte count", u"Odd", REG_SZ, {0x41, 0x00, 0x42}},
        {"zero unit inside", u"Zero", REG_SZ, Bytes(std::u16string(u"AB\0CD", 5))},
        {"line end inside", u"Lines", REG_SZ, Bytes(u"one\ntwo\r")},
        {"lone surrogate", u"Lone", REG_SZ, Bytes(std::u16string(1, u'\xD800') + u"x")},
        {"accents and astral", u"N\u00e9", REG_SZ, Bytes(u"J\u00f6rg \U0001F600")},
        {"binary", u"Bin", REG_BINARY, {0x00, 0xFF, 0x10, 0x7F}},
        {"none, empty", u"Nothing", REG_NONE, {}},
        {"short dword", u"Short", REG_DWORD, {0x01, 0x02}},
        {"large type number", u"Typed", 0x1234, {0xAB}},
        {"default value", u"", REG_SZ, Bytes(u"default")},
    };
}

}  // namespace

TEST(RegistryStoreTest, EveryKindOfValueComesBackByteForByteFromTheFile) {
    TempFolder home;
    {
        // This store is gone before the second one opens the same folder, so whatever the second
        // one answers can only have come from the file.
        RegistryStore store(home.Path());
        HKEY key = OpenGameKey(store);
        for (const StoredCase& c : AwkwardValues()) {
            Set(store, key, c.name, c.type, c.data);
        }
        ASSERT_EQ(store.FlushPending(), 1);
    }
    RegistryStore again(home.Path());
    HKEY key = OpenGameKey(again);
    for (const StoredCase& c : AwkwardValues()) {
        RegistryValue value = Get(again, key, c.name);
        EXPECT_EQ(value.type, c.type) << c.what;
        EXPECT_EQ(value.data, c.data) << c.what;
    }
    // The store would also accept a damaged file and go on with its good lines. Parsing the text
    // directly and demanding 1 shows that what was saved is read back without complaint.
    RegistryKeys parsed;
    EXPECT_EQ(RegistryStore::ParseText(TempFolder::ReadAll(again.FilePath()), parsed), 1);
}

TEST(RegistryStoreTest, TheFileIsTheTextAPersonReadsAndEdits) {
    TempFolder home;
    {
        // Nothing here calls FlushPending or closes the key: the text compared below is saved when
        // the store goes out of scope.
        RegistryStore store(home.Path());
        HKEY key = OpenGameKey(store);
        Set(store, key, u"Level", REG_DWORD, Dword(2));
        Set(store, key, u"LS", REG_SZ, Bytes(u"ABEF"));
        Set(store, key, u"L1", REG_SZ, {});
        Set(store, key, u"Q", REG_SZ, Bytes(u"say \"hi\" \\o/ \u00e9"));
        // Three bytes are no whole UTF-16 text, so the value falls back to hex(1), where 1 is the
        // type number of REG_SZ.
        Set(store, key, u"Odd", REG_SZ, {0x41, 0x00, 0x42});
    }
    // Values come out in order of their names' code units, not in the order they were set: "LS"
    // stands before "Level" because 'S' (0x53) is less than 'e' (0x65). Quotes and backslashes
    // gain a backslash, while the accented letter is written as plain UTF-8.
    EXPECT_EQ(TempFolder::ReadAll(home.File("registry.reg")),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Brenholt\\Colvanta]\n"
              "\"L1\"=\"\"\n"
              "\"LS\"=\"ABEF\"\n"
              "\"Level\"=dword:00000002\n"
              "\"Odd\"=hex(1):41,00,42\n"
              "\"Q\"=\"say \\\"hi\\\" \\\\o/ \xC3\xA9\"\n");

    // An edit made by hand (other spelling of the key, CRLF line ends) is read as written.
    TempFolder::WriteAll(home.File("registry.reg"),
                         "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\SOFTWARE\\Brenholt\\Colvanta]\r\n"
                         "\"Level\"=dword:0000000A\r\n"
                         "[hkey_current_user\\software\\brenholt\\colvanta]\r\n"
                         "\"LS\"=\"HHHH\"\r\n");
    RegistryStore edited(home.Path());
    // It starts as true so that the false below must have been written by OpenKey. Both sections
    // in the edited file spell the key in another case, yet they have to merge into the one key
    // opened here.
    bool created = true;
    HKEY key = OpenGameKey(edited, &created);
    EXPECT_FALSE(created);
    // The digits after dword: are hexadecimal, so 0000000A reads as 10.
    EXPECT_EQ(Get(edited, key, u"Level").data, Dword(10));
    EXPECT_EQ(Get(edited, key, u"LS").data, Bytes(u"HHHH"));
    EXPECT_EQ(edited.SetAsidePath(), "");
}

// Both keys hold the same 500 names with different types and data, so a store that mixed up its
// keys or dropped a value would be caught.
TEST(RegistryStoreTest, ManyValuesAndSeveralKeysRoundTrip) {
    TempFolder home;
    {
        RegistryStore store(home.Path());
        HKEY game = OpenGameKey(store);
        HKEY other = nullptr;
        ASSERT_EQ(store.OpenKey(RegistryStore::CurrentUserRoot(), u"Software\\Other", &other, nullptr), ERROR_SUCCESS);
        for (uint32_t i = 0; i < 500; ++i) {
            // The letter repeats every 26 values and the run of x grows by one each time, which
            // keeps all names different: 0 gives VAx, 25 gives VZx, 26 gives VAxx and 499 gives VF
            // followed by 20 x.
            std::u16string name =
                u"V" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + std::u16string(i / 26 + 1, u'x');
            Set(store, game, name, REG_DWORD, Dword(i * 7919));
            Set(store, other, name, REG_SZ, Bytes(name + name));
        }
    }
    // The first store was neither flushed nor closed by hand, so this reading also depends on its
    // destructor having saved.
    RegistryStore again(home.Path());
    HKEY game = OpenGameKey(again);
    HKEY other = nullptr;
    ASSERT_EQ(again.OpenKey(RegistryStore::CurrentUserRoot(), u"Software\\Other", &other, nullptr), ERROR_SUCCESS);
    for (uint32_t i = 0; i < 500; ++i) {
        std::u16string name =
            u"V" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + std::u16string(i / 26 + 1, u'x');
        // An assertion stops at the first wrong value; otherwise one lost section could print
        // hundreds of failures.
        ASSERT_EQ(Get(again, game, name).data, Dword(i * 7919));
        ASSERT_EQ(Get(again, other, name).data, Bytes(name + name));
    }
}

// The size argument works both ways: it brings in the room in the buffer and takes back the size
// of the value. The table fixes what size and type hold after every kind of answer, since callers
// may read them even when the call fails.
TEST(RegistryStoreTest, QueriesAnswerAsTheHandsetDoes) {
    TempFolder home;
    RegistryStore store(home.Path());
    HKEY key = OpenGameKey(store);
    Set(store, key, u"LS", REG_SZ, Bytes(u"ABCDEFG"));  // 14 bytes: longer than a row buffer
    Set(store, key, u"Level", REG_DWORD, Dword(3));

    // bufferSize is what the caller claims to have, and the two reported fields are what size and
    // type must hold afterwards.
    struct QueryCase {
        const char* what;
        const char16_t* name;
        bool withData;
        DWORD bufferSize;
        LONG result;
        DWORD reportedSize;
        DWORD reportedType;
    };
    // A missing value leaves size and type as they were, here 12 and the marker 0xEEEE. A buffer
    // that is too small still learns the type and the size needed: 7 letters of 2 bytes make 14.
    const QueryCase cases[] = {
        {"missing value", u"L0", true, 12, ERROR_FILE_NOT_FOUND, 12, 0xEEEE},
        {"too small a buffer", u"LS", true, 12, ERROR_MORE_DATA, 14, REG_SZ},
        {"exactly large enough", u"LS", true, 14, ERROR_SUCCESS, 14, REG_SZ},
        {"size only", u"LS", false, 0, ERROR_SUCCESS, 14, REG_SZ},
        {"dword into 4 bytes", u"Level", true, 4, ERROR_SUCCESS, 4, REG_DWORD},
        {"dword into 2 bytes", u"Level", true, 2, ERROR_MORE_DATA, 4, REG_DWORD},
    };
    for (const QueryCase& c : cases) {
        // The buffer is larger than any size claimed in the table, so the check after
        // ERROR_MORE_DATA also covers bytes beyond the claimed end.
        BYTE buffer[20];
        std::memset(buffer, 0, sizeof buffer);
        DWORD size = c.bufferSize;
        DWORD type = 0xEEEE;
        // A null buffer asks for the size only and succeeds even with size 0, whereas a real
        // buffer that is too small gets ERROR_MORE_DATA.
        LONG result = store.QueryValue(key, c.name, &type, c.withData ? buffer : nullptr, &size);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(size, c.reportedSize) << c.what;
        EXPECT_EQ(type, c.reportedType) << c.what;
        if (result == ERROR_MORE_DATA) {
            // Nothing usable: a buffer the caller cleared stays clear.
            EXPECT_EQ(std::memcmp(buffer, std::vector<BYTE>(20, 0).data(), 20), 0) << c.what;
        }
    }
    uint32_t level = 0;
    DWORD size = 4;
    // The type pointer may be null as well, for a caller that does not care about the type.
    ASSERT_EQ(store.QueryValue(key, u"Level", nullptr, reinterpret_cast<BYTE*>(&level), &size), ERROR_SUCCESS);
    EXPECT_EQ(level, 3u);
}

TEST(RegistryStoreTest, OnlyOpenKeysWork) {
    TempFolder home;
    RegistryStore store(home.Path());
    bool created = false;
    HKEY key = OpenGameKey(store, &created);
    EXPECT_TRUE(created);
    // Opening the same key again gives a second, different handle and reports that nothing was
    // created. Closing the first must not disturb the second, which is put to use after the loop.
    HKEY second = OpenGameKey(store, &created);
    EXPECT_FALSE(created);
    EXPECT_NE(key, second);
    ASSERT_EQ(store.CloseKey(key), ERROR_SUCCESS);

    BYTE data[4] = {1, 2, 3, 4};
    DWORD size = 4;
    // It stays null through the whole loop: a refused OpenKey must not write to the caller's
    // handle.
    HKEY stale = nullptr;
    // Three kinds of bad handle are tried: one that was closed, null, and a number that was never
    // given out. For the closed one, the CloseKey below is a second close and has to fail like the
    // others.
    for (HKEY bad : {key, static_cast<HKEY>(nullptr), reinterpret_cast<HKEY>(uintptr_t{0x1234})}) {
        EXPECT_EQ(store.SetValue(bad, u"Level", REG_DWORD, data, 4), ERROR_INVALID_HANDLE);
        EXPECT_EQ(store.QueryValue(bad, u"Level", nullptr, data, &size), ERROR_INVALID_HANDLE);
        EXPECT_EQ(store.CloseKey(bad), ERROR_INVALID_HANDLE);
        EXPECT_EQ(store.OpenKey(bad, u"Sub", &stale, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(stale, nullptr);
    }
    // The other handle to the same key is still good.
    EXPECT_EQ(store.SetValue(second, u"Level", REG_DWORD, data, 4), ERROR_SUCCESS);
    // The refused paths are one that starts with a backslash, one with an empty part in the
    // middle, one that ends with a backslash, and one with a line end, which would split the
    // section's line in the file.
    for (const char16_t* path : {u"\\Software", u"Software\\\\X", u"Software\\", u"Bad\nName"}) {
        EXPECT_EQ(store.OpenKey(RegistryStore::CurrentUserRoot(), path, &stale, nullptr), ERROR_INVALID_PARAMETER);
    }
}

// The file's text is compared before and after, so a write made too early shows up whatever its
// timing.
TEST(RegistryStoreTest, WritesReachTheDiskOnlyWhenFlushed) {
    TempFolder home;
    RegistryStore store(home.Path());
    HKEY key = OpenGameKey(store);
    Set(store, key, u"Level", REG_DWORD, Dword(1));
    ASSERT_EQ(store.FlushPending(), 1);
    std::string before = TempFolder::ReadAll(store.FilePath());

    Set(store, key, u"L0", REG_SZ, Bytes(u"ABCD"));
    Set(store, key, u"Score", REG_DWORD, Dword(0));
    EXPECT_EQ(TempFolder::ReadAll(store.FilePath()), before);
    EXPECT_TRUE(store.Dirty());

    ASSERT_EQ(store.FlushPending(), 1);
    RegistryKeys onDisk;
    ASSERT_EQ(RegistryStore::ParseText(TempFolder::ReadAll(store.FilePath()), onDisk), 1);
    // Level, L0 and Score make three. If the section were missing, the lookup would add an empty
    // one and the count would be 0, so the test would fail here without crashing.
    EXPECT_EQ(onDisk[u"HKEY_CURRENT_USER\\" + GAME_KEY].size(), 3u);
    // The name used while a save is under way has to be free again once the flush has succeeded.
    EXPECT_FALSE(TempFolder::Exists(store.FilePath() + ".tmp"));

    // Closing the key flushes too.
    Set(store, key, u"Credit", REG_DWORD, Dword(9));
    ASSERT_EQ(store.CloseKey(key), ERROR_SUCCESS);
    ASSERT_EQ(RegistryStore::ParseText(TempFolder::ReadAll(store.FilePath()), onDisk), 1);
    // Credit was not in the map after the parse above, so finding it now proves that closing the
    // key wrote the file.
    EXPECT_EQ(onDisk[u"HKEY_CURRENT_USER\\" + GAME_KEY].count(u"Credit"), 1u);
}

// A child saves move after move, each move's values agreeing with each other; it is killed at
// random moments. Whatever the moment, the file left is whole and holds one complete move.
TEST(RegistryStoreTest, AKillDuringSavesLeavesTheLastCompletedFlush) {
    TempFolder home;
    // A fixed seed repeats the same delays with a given standard library, but where each kill
    // lands in the child's work still depends on the machine's scheduling.
    std::mt19937 random(20240611);
    // Runs killed before a first save are skipped, so this count makes sure that the checks below
    // really met saved files and did not pass by never running.
    int laterMovesSeen = 0;
    // All runs share one folder. Each child goes on from the move its predecessor left on disk, so
    // a file damaged by a kill would be met by the next run.
    for (int run = 0; run < 25; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch: its loop has no end and only the kill stops it. It
        // makes no test assertions, since their results would be lost with the process.
        if (child == 0) {
            RegistryStore store(home.Path());
            HKEY key = nullptr;
            store.OpenKey(RegistryStore::CurrentUserRoot(), GAME_KEY, &key, nullptr);
            // When no move has been saved yet this is meant to stay 0, which makes the first move
            // 1.
            uint32_t start = 0;
            DWORD size = 4;
            store.QueryValue(key, u"Move", nullptr, reinterpret_cast<BYTE*>(&start), &size);
            for (uint32_t move = start + 1;; ++move) {
                store.SetValue(key, u"Move", REG_DWORD, reinterpret_cast<BYTE*>(&move), 4);
                // Length and letter both follow from the move number, so the parent can work out
                // what each row must hold. Move 41 gives 1 + 41 % 40 = 2 letters of 'B', since 41
                // % 8 is 1. Neighbouring moves always differ in the letter, so a mixture of two
                // cannot pass.
                std::u16string text(1 + move % 40, static_cast<char16_t>(u'A' + move % 8));
                for (int row = 0; row < 10; ++row) {
                    std::u16string name = u"L" + std::u16string(1, static_cast<char16_t>(u'0' + row));
                    store.SetValue(key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                                   static_cast<DWORD>(text.size() * 2));
                }
                // One flush covers the move number and its ten rows together. A file holding some
                // of them from one move and some from another would mean that a half-done state
                // reached the disk.
                store.FlushPending();
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        // The wait comes before the file is read: after it the child is certainly gone and nothing
        // can be writing any more. It also clears away the finished process.
        waitpid(child, &status, 0);

        std::string file = TempFolder::ReadAll(home.File("registry.reg"));
        if (file.empty()) {
            continue;  // killed before its first flush
        }
        RegistryKeys keys;
        ASSERT_EQ(RegistryStore::ParseText(file, keys), 1) << "run " << run;
        const RegistryKeyValues& values = keys[u"HKEY_CURRENT_USER\\" + GAME_KEY];
        ASSERT_EQ(values.count(u"Move"), 1u);
        uint32_t move = 0;
        std::memcpy(&move, values.at(u"Move").data.data(), 4);
        std::u16string text(1 + move % 40, static_cast<char16_t>(u'A' + move % 8));
        for (int row = 0; row < 10; ++row) {
            std::u16string name = u"L" + std::u16string(1, static_cast<char16_t>(u'0' + row));
            ASSERT_EQ(values.at(name).data, Bytes(text)) << "run " << run << " move " << move;
        }
        laterMovesSeen += move > 1 ? 1 : 0;
    }
    EXPECT_GT(laterMovesSeen, 0);
    // A file set aside under this name would mean that some child had started on a damaged file
    // left by an earlier kill.
    EXPECT_FALSE(TempFolder::Exists(home.File("registry.reg.bad-1")));
}

namespace {

// Ways a home folder refuses a save. Each runs in the child about to save; false when this
// machine cannot arrange it.
bool MakeFolderReadOnly(const std::string& folder) {
    if (geteuid() == 0) {
        // The super-user writes anywhere: save as nobody instead.
        const passwd* nobody = getpwnam("nobody");
        // The order matters. The folder's mode is changed while the process is still the
        // super-user, and the group goes before the user, because after setuid the right to change
        // groups is gone. Mode 0755 lets nobody enter and read the folder but not write in it.
        return nobody != nullptr && chmod(folder.c_str(), 0755) == 0 && setgid(nobody->pw_gid) == 0 &&
               setuid(nobody->pw_uid) == 0;
    }
    // Reading and entering stay allowed, so the older file can still be loaded; only making,
    // renaming or removing entries is refused.
    return chmod(folder.c_str(), 0555) == 0;
}

bool MakeDiskFull(const std::string&) {
    // By default this signal ends the process when a file outgrows the limit. Ignored, it turns
    // into a failed write, which is how a full disk looks to the store.
    signal(SIGXFSZ, SIG_IGN);
    // The header line, the blank line and the game's section line already come to 84 bytes, so no
    // save that includes the key can fit.
    rlimit limit = {64, 64};  // a file may grow to 64 bytes: the new save cannot be written
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace

TEST(RegistryStoreTest, AHomeThatRefusesSavesKeepsTheGameAndTheOlderFile) {
    struct RefusalCase {
        const char* what;
        bool (*arrange)(const std::string&);
    };
    const RefusalCase cases[] = {{"read-only folder", MakeFolderReadOnly}, {"full disk", MakeDiskFull}};
    for (const RefusalCase& c : cases) {
        TempFolder home;
        {
            RegistryStore store(home.Path());
            HKEY key = OpenGameKey(store);
            Set(store, key, u"Level", REG_DWORD, Dword(1));
            Set(store, key, u"LS", REG_SZ, Bytes(u"ABCD"));
        }
        // The child may run as nobody, and a file that only its owner may read would then be
        // closed to it. The older values have to stay readable for the case to test the saving
        // alone.
        chmod(home.File("registry.reg").c_str(), 0644);
        std::string older = TempFolder::ReadAll(home.File("registry.reg"));

        // The changed user and the file size limit cannot be taken back, so they are set in a
        // child and end with it.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!c.arrange(home.Path())) {
                // Three means that the refusal could not be arranged, 0 that the store behaved, 1
                // that it did not. _exit skips the destructors and exit handlers inherited from
                // the test program, which belong to the parent.
                _exit(3);
            }
            RegistryStore store(home.Path());
            HKEY key = nullptr;
            store.OpenKey(RegistryStore::CurrentUserRoot(), GAME_KEY, &key, nullptr);
            std::u16string row(40, u'C');
            store.SetValue(key, u"L0", REG_SZ, reinterpret_cast<const BYTE*>(row.data()), 80);
            int flushed = store.FlushPending();
            BYTE buffer[80];
            DWORD size = sizeof buffer;
            // After the failed flush the value must still be readable at its full 40 units, or 80
            // bytes, and the store must still count it as unsaved.
            bool kept =
                store.QueryValue(key, u"L0", nullptr, buffer, &size) == ERROR_SUCCESS && size == 80 && store.Dirty();
            _exit(flushed == 0 && kept ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal, such as a crash or the file size signal, fails here before
        // its exit code is looked at.
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        if (WEXITSTATUS(status) == 3) {
            // Skipping leaves the whole test, so the cases after this one are not run either.
            GTEST_SKIP() << "cannot arrange a " << c.what << " here";
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << ": the save must fail and the values stay in memory";
        EXPECT_EQ(TempFolder::ReadAll(home.File("registry.reg")), older) << c.what;
        EXPECT_FALSE(TempFolder::Exists(home.File("registry.reg.tmp"))) << c.what;
    }
}

TEST(RegistryStoreTest, ADamagedFileIsKeptAsideAndTheGoodLinesAreKept) {
    // Most cases add one bad line to this valid start, so Level has to survive while the added
    // line is dropped.
    const std::string good =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brenholt\\Colvanta]\n"
        "\"Level\"=dword:00000001\n";
    struct DamageCase {
        const char* what;
        std::string file;
        bool levelKept;
    };
    // Each bad line breaks one rule. C3 must be followed by a continuation byte and 28 is none; ED
    // A0 80 spells the surrogate D800, which UTF-8 forbids; a dword needs eight digits, not two.
    // The text with a NUL gives its length, 12, because the NUL would otherwise end it. A missing
    // header is damage too, yet the lines under it still count.
    const DamageCase cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe garbage", false},
        {"truncated", good + "\"LS\"=\"AB", true},
        {"NUL bytes", good + std::string("\"LS\"=\"A\0BC\"\n", 12), true},
        {"invalid UTF-8", good + "\"LS\"=\"\xC3\x28\"\n", true},
        {"encoded surrogate", good + "\"LS\"=\"\xED\xA0\x80\"\n", true},
        {"a megabyte line", good + "\"LS\"=\"" + std::string(1 << 20, 'A') + "\"\n", true},
        {"no header", "[HKEY_CURRENT_USER\\Software\\Brenholt\\Colvanta]\n\"Level\"=dword:00000001\n", true},
        {"bad dword", good + "\"Score\"=dword:12\n", true},
        {"unknown escape", good + "\"LS\"=\"A\\nB\"\n", true},
        {"value outside a section", "Windows Registry Editor Version 5.00\n\"Level\"=dword:00000001\n", false},
    };
    for (const DamageCase& c : cases) {
        TempFolder home;
        TempFolder::WriteAll(home.File("registry.reg"), c.file);
        // The first name for files set aside is already taken, so the store has to move on to
        // bad-2 and leave this one alone.
        TempFolder::WriteAll(home.File("registry.reg.bad-1"), "an older damaged file");
        {
            RegistryStore store(home.Path());
            HKEY key = OpenGameKey(store);
            DWORD size = 4;
            uint32_t level = 0;
            LONG result = store.QueryValue(key, u"Level", nullptr, reinterpret_cast<BYTE*>(&level), &size);
            // A missing Level and a Level with the wrong number both count as not kept.
            EXPECT_EQ(result == ERROR_SUCCESS && level == 1, c.levelKept) << c.what;
            // No case has a good LS line, so finding one would mean that part of a broken line was
            // accepted, such as AB from the line cut short.
            EXPECT_EQ(store.QueryValue(key, u"LS", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND) << c.what;
            EXPECT_EQ(store.SetAsidePath(), home.File("registry.reg.bad-2")) << c.what;
        }
        EXPECT_EQ(TempFolder::ReadAll(home.File("registry.reg.bad-2")), c.file) << c.what;
        EXPECT_EQ(TempFolder::ReadAll(home.File("registry.reg.bad-1")), "an older damaged file") << c.what;
        RegistryKeys rewritten;
        // Although the test set no value, the file under the usual name must be whole again once
        // the store is gone.
        EXPECT_EQ(RegistryStore::ParseText(TempFolder::ReadAll(home.File("registry.reg")), rewritten), 1) << c.what;
    }
}

// The refusal has to come from SetValue itself, while the caller can still react, and not later
// from a save that cannot write the value.
TEST(RegistryStoreTest, ValuesTheFileCouldNotHoldAreRefusedNotLost) {
    TempFolder home;
    RegistryStore store(home.Path());
    HKEY key = OpenGameKey(store);
    std::vector<BYTE> huge(REGISTRY_MAX_DATA + 1, 0x41);
    BYTE one = 1;
    EXPECT_EQ(store.SetValue(key, u"Huge", REG_BINARY, huge.data(), static_cast<DWORD>(huge.size())),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(store.SetValue(key, u"Two\nLines", REG_BINARY, &one, 1), ERROR_INVALID_PARAMETER);
    // Half a surrogate pair is refused in a name, although the same thing in a value's data is
    // accepted and stored.
    EXPECT_EQ(store.SetValue(key, std::u16string(1, u'\xDC00'), REG_BINARY, &one, 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(store.SetValue(key, u"NoData", REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);

    // Both limits are inclusive, and they are reached together here with a type number that has no
    // text form of its own. Each accented letter takes two bytes in the file, so the reader has to
    // accept a line far longer than the count of letters suggests.
    std::vector<BYTE> largest(REGISTRY_MAX_DATA, 0xFF);
    std::u16string longest(REGISTRY_MAX_NAME, u'\u00e9');
    ASSERT_EQ(store.SetValue(key, longest, 77, largest.data(), static_cast<DWORD>(largest.size())), ERROR_SUCCESS);
    ASSERT_EQ(store.FlushPending(), 1);
    RegistryStore again(home.Path());
    HKEY reopened = OpenGameKey(again);
    EXPECT_EQ(Get(again, reopened, longest).data, largest);
    EXPECT_EQ(again.SetAsidePath(), "");
}

// Something that is not a file at the store's name is read as damaged at once (a FIFO never
// waits for a writer) and moved aside; a link planted at the temporary name is never written
// through, and the file is made afresh in its place.
TEST(RegistryStoreTest, WhatIsNotAFileIsMovedAsideAndNoLinkIsFollowed) {
    struct Thing {
        const char* what;
        void (*make)(const std::string& path);
    };
    // Lambdas without captures turn into plain function pointers. They return nothing, as the
    // assertions need, and a failed assertion leaves only the lambda.
    const Thing things[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
        {"a link to a device", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
        // A whole registry file only the player may read, linked by whoever may write the folder:
        // read through the link, its lines would be copied into the next save.
        {"a link to a readable file",
         [](const std::string& path) {
             std::string secret = path + ".private";
             TempFolder::WriteAll(secret,
                                  "Windows Registry Editor Version 5.00\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Brenholt\\Colvanta]\n"
                                  "\"Secret\"=\"leaked\"\n");
             ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
             ASSERT_EQ(symlink(secret.c_str(), path.c_str()), 0);
         }},
    };
    for (const Thing& thing : things) {
        TempFolder home;
        thing.make(home.File("registry.reg"));
        TempFolder::WriteAll(home.File("victim"), "not the store's");
        ASSERT_EQ(symlink(home.File("victim").c_str(), home.File("registry.reg.tmp").c_str()), 0);
        {
            RegistryStore store(home.Path());
            HKEY key = OpenGameKey(store);
            Set(store, key, u"Level", REG_DWORD, Dword(2));
            EXPECT_EQ(store.SetAsidePath(), home.File("registry.reg.bad-1")) << thing.what;
            EXPECT_EQ(store.FlushPending(), 1) << thing.what;
        }
        struct stat status = {};
        // lstat looks at the name itself. With stat, a link left in place would pass as the
        // regular file it points to.
        ASSERT_EQ(lstat(home.File("registry.reg").c_str(), &status), 0) << thing.what;
        EXPECT_TRUE(S_ISREG(status.st_mode)) << thing.what;
        // Only the owner may read or write the new file, whatever stood at the name before.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << thing.what;
        EXPECT_EQ(TempFolder::ReadAll(home.File("victim")), "not the store's") << thing.what;
        EXPECT_EQ(TempFolder::ReadAll(home.File("registry.reg")).find("leaked"), std::string::npos) << thing.what;
        RegistryStore again(home.Path());
        EXPECT_EQ(Get(again, OpenGameKey(again), u"Level").data, Dword(2)) << thing.what;
    }
}
