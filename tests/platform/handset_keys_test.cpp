// The keypad's one table: every host, the page and the scripts read their key codes from it, so a
// name given twice or a code shared by two names would send one key where another was meant.
#include "platform/handset_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(HandsetKeysTest, EveryNameAndEveryCodeStandsOnce) {
    std::set<std::string> names;
    std::set<UINT> codes;
    for (const HandsetKeyName& entry : HANDSET_KEYS) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " named twice";
        EXPECT_TRUE(codes.insert(entry.key).second) << entry.name << " shares its code";
        UINT found = 0;
        EXPECT_TRUE(HandsetKeyByName(entry.name, found)) << entry.name;
        EXPECT_EQ(found, entry.key) << entry.name;
        EXPECT_TRUE(IsHandsetKey(entry.key)) << entry.name;
    }
    // The handset's twenty keys: four directions, action, two soft keys, Back, star, pound, ten digits.
    EXPECT_EQ(names.size(), 20u);
    for (UINT other : {VK_BACK, UINT{'A'}, UINT{'/'}, UINT{':'}, UINT{0}}) {
        EXPECT_FALSE(IsHandsetKey(other)) << other;
    }
}

}  // namespace
