// The settings file: what is written is read back, what cannot be read is set aside once.
#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_folder.h"

// Each test gives a temporary folder to a SettingsFile, loads it before any lookup, and compares
// the answers with the bytes on disk. Integer and Flag tell by their result whether a setting was
// taken, and leave the caller's variable alone when it was not. Changes stay in memory until Save,
// so a second object on the same folder shows what really reached the file.
TEST(SettingsFileTest, WrittenSettingsComeBackAndOnlyChangesAreWritten) {
    TempFolder home;
    {
        SettingsFile settings(home.Path());
        std::string warning;
        settings.Load(warning);
        EXPECT_EQ(warning, "");
        int scale = 7;
        // No file exists yet, so the lookup fails and 7 stays, though it lies within 1 to 20: a
        // caller can put its default in the variable beforehand.
        EXPECT_FALSE(settings.Integer("window-scale", 1, 20, scale));
        EXPECT_EQ(scale, 7);
        ASSERT_TRUE(settings.Save());
        EXPECT_FALSE(TempFolder::Exists(settings.Path())) << "nothing changed, yet the file was written";
        settings.SetInteger("window-scale", 3);
        settings.SetInteger("window-x", -40);
        settings.SetFlag("window-fullscreen", true);
        ASSERT_TRUE(settings.Save());
        struct stat status = {};
        ASSERT_EQ(stat(settings.Path().c_str(), &status), 0);
        // The mask drops the file type bits and keeps the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    // Another version's setting is kept as it was when this one writes the file.
    TempFolder::WriteAll(home.File("settings.ini"),
                         TempFolder::ReadAll(home.File("settings.ini")) + "later-thing=on\n");
    SettingsFile settings(home.Path());
    std::string warning;
    settings.Load(warning);
    EXPECT_EQ(warning, "");
    int scale = 0;
    int x = 0;
    bool full = false;
    EXPECT_TRUE(settings.Integer("window-scale", 1, 20, scale));
    EXPECT_TRUE(settings.Integer("window-x", -100000, 100000, x));
    EXPECT_TRUE(settings.Flag("window-fullscreen", full));
    EXPECT_EQ(scale, 3);
    EXPECT_EQ(x, -40);
    EXPECT_TRUE(full);
    settings.SetInteger("window-scale", 3);  // the same value: nothing to write
    // The file is replaced behind the object's back, so a Save that wrote anything would wipe out
    // the sentinel.
    TempFolder::WriteAll(settings.Path(), "sentinel=1\n");
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(TempFolder::ReadAll(settings.Path()), "sentinel=1\n");
    settings.SetInteger("window-scale", 4);
    ASSERT_TRUE(settings.Save());
    const std::string written = TempFolder::ReadAll(settings.Path());
    // The sentinel file held neither line, so later-thing can only come from what Load kept in
    // memory: Save writes the whole set, not just the changed value.
    EXPECT_NE(written.find("window-scale=4\n"), std::string::npos) << written;
    EXPECT_NE(written.find("later-thing=on\n"), std::string::npos) << written;
}

TEST(SettingsFileTest, ValuesOutsideTheirKindAreNotTaken) {
    TempFolder home;
    TempFolder::WriteAll(home.File("settings.ini"),
                         "# by hand\r\n\nbig=99999999999\nword=3x\nsign=-2\nswitch=2\nempty=\nspaced= 1\n");
    SettingsFile settings(home.Path());
    std::string warning;
    settings.Load(warning);
    ASSERT_EQ(warning, "") << "comments, blank lines and Windows line ends are no damage";
    struct Case {
        const char* name;
        int lowest;
        int highest;
        bool taken;
    };
    // The range belongs to the call, not to the file: sign=-2 is taken for -5 to 5 and refused for
    // 0 to 5. 99999999999 is beyond even the widest int range, 3x is not cut down to 3, and the
    // space before 1 is not skipped.
    const Case cases[] = {
        {"big", 0, 2147483647, false}, {"word", 0, 9, false},  {"sign", -5, 5, true},   {"sign", 0, 5, false},
        {"switch", 0, 9, true},        {"empty", 0, 9, false}, {"spaced", 0, 9, false}, {"missing", 0, 9, false},
    };
    for (const Case& c : cases) {
        int value = 42;
        EXPECT_EQ(settings.Integer(c.name, c.lowest, c.highest, value), c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(value, 42) << c.name;
        }
    }
    bool on = true;
    // The same 2 was taken as an integer from 0 to 9 above; starting from true shows that a
    // refused flag is not turned into false.
    EXPECT_FALSE(settings.Flag("switch", on)) << "2 is no switch";
    EXPECT_TRUE(on);
}

TEST(SettingsFileTest, ADamagedFileIsSetAsideOnceAndTheDefaultsAreUsed) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: a folder at the name
    };
    // One bad line spoils the whole file: the first case has a sound window-scale=3 ahead of it,
    // which must not be used either. In the oversized case the comment line alone is two
    // characters longer than MAX_FILE.
    const Case cases[] = {
        {"a line without =", "window-scale=3\nwindow-x\n"},
        {"a name of other letters", "Window-Scale=3\n"},
        {"an empty name", "=3\n"},
        {"a name given twice", "window-scale=3\nwindow-scale=2\n"},
        {"a control character", std::string("window-scale=3\x01\n")},
        {"far too large", "# " + std::string(SettingsFile::MAX_FILE, 'x') + "\nwindow-scale=3\n"},
        {"a folder", ""},
    };
    for (const Case& c : cases) {
        TempFolder home;
        const std::string file = home.File("settings.ini");
        if (c.bytes.empty()) {
            ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
        } else {
            TempFolder::WriteAll(file, c.bytes);
        }
        // With .bad-1 already taken, the damaged file must move on to .bad-2 and leave the older
        // one's bytes alone.
        TempFolder::WriteAll(file + ".bad-1", "an older one");
        SettingsFile settings(home.Path());
        std::string warning;
        settings.Load(warning);
        EXPECT_NE(warning.find(file), std::string::npos) << c.what << ": " << warning;
        EXPECT_NE(warning.find(file + ".bad-2"), std::string::npos) << c.what << ": " << warning;
        int scale = 0;
        EXPECT_FALSE(settings.Integer("window-scale", 1, 20, scale)) << c.what << ": a damaged file's setting was used";
        EXPECT_EQ(TempFolder::ReadAll(file + ".bad-1"), "an older one") << c.what;
        // A folder has no bytes to compare, so for it the new name in the warning has to do.
        if (!c.bytes.empty()) {
            EXPECT_EQ(TempFolder::ReadAll(file + ".bad-2"), c.bytes) << c.what;
        }
        settings.SetInteger("window-scale", 2);
        ASSERT_TRUE(settings.Save()) << c.what;
        SettingsFile again(home.Path());
        // The warning still holds the first load's text here, so the check below also needs Load
        // to empty it when the file is sound.
        again.Load(warning);
        EXPECT_EQ(warning, "") << c.what << ": the damage was said again";
        EXPECT_TRUE(again.Integer("window-scale", 1, 20, scale)) << c.what;
        EXPECT_EQ(scale, 2) << c.what;
    }
}
