// The registry functions as the game calls them, on a fresh platform with a temporary home.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "platform/registry.h"
#include "support/platform_fixture.h"
#include "support/temp_folder.h"

namespace {

const WCHAR GAME_KEY[] = u"Software\\Brenholt\\Colvanta";

// Creates the key or opens the existing one; disposition, if given, tells which. A failure is
// recorded but does not stop the test, and the key is then returned as the call left it. The
// caller closes it.
HKEY OpenGameKey(DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, GAME_KEY, 0, const_cast<LPWSTR>(u""), REG_OPTION_NON_VOLATILE, 0,
                              nullptr, &key, disposition),
              ERROR_SUCCESS);
    return key;
}

class RegistryFunctionsTest : public ::testing::Test {
protected:
    // Held by pointer so that a test can end the platform early and see how the functions answer
    // without one.
    std::unique_ptr<PlatformFixture> platform = std::make_unique<PlatformFixture>();
};

}  // namespace

TEST_F(RegistryFunctionsTest, TheGameKeyKeepsRowsAndNumbersAcrossRuns) {
    DWORD disposition = 0;
    HKEY key = OpenGameKey(&disposition);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    const WCHAR letters[] = u"ABCD";
    // 8 bytes are the four letters without their terminating zero, so the value is stored
    // unterminated.
    ASSERT_EQ(RegSetValueExW(key, u"L0", 0, REG_SZ, reinterpret_cast<const BYTE*>(letters), 8), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"L1", 0, REG_SZ, reinterpret_cast<const BYTE*>(u""), 0), ERROR_SUCCESS);
    DWORD level = 2;
    ASSERT_EQ(RegSetValueExW(key, u"Level", 0, REG_DWORD, reinterpret_cast<BYTE*>(&level), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // What was written before has to come back from the home folder, not from memory.
    platform->Restart();
    key = OpenGameKey(&disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // A row is read into 6 zeroed code units, as the game does.
    WCHAR row[6] = {};
    // The size goes in as the room available, 12 bytes, and comes back as the length of the value,
    // 8. It has to be set again before each query.
    DWORD size = sizeof row;
    ASSERT_EQ(RegQueryValueExW(key, u"L0", nullptr, nullptr, reinterpret_cast<BYTE*>(row), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    // The stored value has no terminator; the zeroed units after the four letters end the string.
    EXPECT_EQ(std::u16string(row), u"ABCD");
    size = sizeof row;
    WCHAR empty[6] = {};
    ASSERT_EQ(RegQueryValueExW(key, u"L1", nullptr, nullptr, reinterpret_cast<BYTE*>(empty), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(empty[0], 0);
    DWORD type = 0;
    DWORD read = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueExW(key, u"Level", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(read, 2u);
    size = sizeof row;
    EXPECT_EQ(RegQueryValueExW(key, u"L2", nullptr, nullptr, reinterpret_cast<BYTE*>(row), &size),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryFunctionsTest, NullClosedAndForeignKeysFailEveryCall) {
    HKEY key = OpenGameKey();
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    DWORD value = 1;
    DWORD size = 4;
    // A closed handle, a null one, and a root key other than the current user's.
    for (HKEY bad : {key, static_cast<HKEY>(nullptr), reinterpret_cast<HKEY>(uintptr_t{0x80000002})}) {
        EXPECT_NE(RegSetValueExW(bad, u"Level", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
        EXPECT_NE(RegQueryValueExW(bad, u"Level", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS);
        EXPECT_NE(RegCloseKey(bad), ERROR_SUCCESS);
    }
    // Starts out non-null, so that the null found below must have been written by the failed call.
    HKEY result = reinterpret_cast<HKEY>(uintptr_t{1});
    EXPECT_NE(RegCreateKeyExW(reinterpret_cast<HKEY>(uintptr_t{0x80000002}), GAME_KEY, 0, nullptr, 0, 0, nullptr,
                              &result, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(result, nullptr);  // a failed open leaves the handle null, so every later call fails too

    key = OpenGameKey();
    DWORD reserved = 0;
    // The reserved argument must be null, even if it points to a 0.
    EXPECT_EQ(RegQueryValueExW(key, u"Level", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    // A data buffer without a size gives no way to tell how much fits.
    EXPECT_EQ(RegQueryValueExW(key, u"Level", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), nullptr),
              ERROR_INVALID_PARAMETER);
    // Without a platform nothing answers.
    platform.reset();
    EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, GAME_KEY, 0, nullptr, 0, 0, nullptr, &result, nullptr), ERROR_SUCCESS);
    // This key was opened on the platform that has just ended, so the old handle must fail too.
    EXPECT_NE(RegSetValueExW(key, u"Level", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
}
