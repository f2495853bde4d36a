// The platform instance: the one in force, its home folder, and its random source.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core_test_fixture.h"
#include "platform/random.h"

namespace {

TEST(PlatformTest, TheNewestInstanceIsInForceUntilItEnds) {
    // Needs a clean start: a platform left alive by another test in the same process would fail
    // this.
    EXPECT_FALSE(Platform::Exists());
    EXPECT_EQ(Platform::CurrentOrNull(), nullptr);
    {
        CoreFixture outer;
        EXPECT_EQ(&Platform::Current(), &outer.GetPlatform());
        {
            CoreFixture inner;
            EXPECT_EQ(&Platform::Current(), &inner.GetPlatform());
        }
        // The end of the inner instance puts the outer one back in force, so instances must end in
        // the reverse order of their making.
        EXPECT_EQ(&Platform::Current(), &outer.GetPlatform());
    }
    EXPECT_FALSE(Platform::Exists());
}

TEST(PlatformTest, TheHomeFolderIsMadeOwnerOnlyWithItsParents) {
    TempFolder base;
    std::string home = base.Path() + "/share/colvanta";
    {
        auto host = HeadlessHost::FromText("");
        PlatformConfig config;
        config.home = home;
        // Constructing the platform is enough to make the folder, which stays after the platform
        // has gone.
        Platform platform(*host, config);
    }
    struct stat info = {};
    ASSERT_EQ(stat(home.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::string error;
    TempFolder::WriteAll(base.File("file"), "x");
    EXPECT_FALSE(CreateHomeFolder(base.File("file"), error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
    // A parent that is a plain file must fail as well.
    EXPECT_FALSE(CreateHomeFolder(base.File("file") + "/below", error));
    EXPECT_TRUE(CreateHomeFolder(home, error)) << "an existing folder is fine";
}

// Each call starts a new core from the seed, so the values begin at the start of the sequence.
std::vector<DWORD> Draw(uint32_t seed, int count) {
    CoreFixture core({.seed = seed});
    std::vector<DWORD> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(Random());
    }
    return values;
}

TEST(PlatformTest, TheSameSeedGivesTheSameValues) {
    EXPECT_EQ(Draw(7, 100), Draw(7, 100));
    EXPECT_NE(Draw(7, 100), Draw(8, 100));
    // Spread over the whole 32-bit range: the top bit is set about half the time.
    std::vector<DWORD> values = Draw(12345, 2000);
    int high = 0;
    for (DWORD v : values) {
        high += (v >> 31) != 0;
    }
    // About 1000 of 2000 are expected, with a standard deviation near 22, so the limits are wide.
    // The seed is fixed, so the outcome does not vary between runs.
    EXPECT_GT(high, 850);
    EXPECT_LT(high, 1150);
}

TEST(PlatformTest, TheConfigurationCanGiveTheRandomValues) {
    // Captured by reference, so it is declared before the core and outlives it.
    uint32_t next = 41;
    CoreFixture core({.random = [&next] { return next++; }});
    EXPECT_EQ(Random(), 41u);
    EXPECT_EQ(Random(), 42u);
}

}  // namespace
