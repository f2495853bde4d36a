// The registry store: typed values under keys, kept in one text file (registry.reg) in the
// home folder. Writes only mark the store dirty; FlushPending writes the whole state at once, so a
// handled message's values reach the disk together and a kill leaves the last completed flush.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

// One value: its type and its bytes exactly as they were set.
struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

// The values of one key, by name (names are compared code unit for code unit).
typedef std::map<std::u16string, RegistryValue> RegistryKeyValues;

class RegistryStore {
public:
    explicit RegistryStore(const std::string& homeFolder);
    // Writes what is still pending; the key records are freed.
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The root key handle the free functions hand out as HKEY_CURRENT_USER.
    static HKEY CurrentUserRoot();

    // Opens (creating when missing) parent\subKey; parent must be the root or an open key.
    // The file is read the first time a key is opened. Returns 0 and no key on a bad parent or path.
    HKEY OpenKey(HKEY parent, const std::u16string& subKey, bool* created);
    // ERROR_SUCCESS, or ERROR_INVALID_HANDLE for a key that is not open.
    LONG CloseKey(HKEY key);
    bool IsOpen(HKEY key) const;

    // Stores name, type and bytes as given and marks the store dirty.
    LONG SetValue(HKEY key, const std::u16string& name, DWORD type, const BYTE* data, DWORD size);
    // Answers as the handset does: type reported when asked, a null data pointer asks only the
    // size, a buffer too small gives ERROR_MORE_DATA and nothing usable.
    LONG QueryValue(HKEY key, const std::u16string& name, DWORD* type, BYTE* data, DWORD* size) const;

    // Writes the state to disk when anything changed since the last flush. Returns 1 when the
    // disk now holds the state in memory, 0 when the write failed (the older file stays intact
    // and the values stay in memory; the next flush tries again).
    int FlushPending();
    bool Dirty() const { return dirty; }

    // Where the store lives, and where the last damaged file was kept aside ("" when none).
    std::string FilePath() const;
    const std::string& SetAsidePath() const { return setAsidePath; }

    // The text form of a whole state, and its reading. ParseText returns 1 when the whole text was
    // understood; on 0 the sections and values it could read are in `keys`.
    static std::string FormatText(const std::map<std::u16string, RegistryKeyValues>& keys);
    static int ParseText(const std::string& text, std::map<std::u16string, RegistryKeyValues>& keys);

private:
    struct OpenRecord;

    void LoadOnce();
    std::string home;
    bool loaded = false;
    bool dirty = false;
    std::string setAsidePath;
    // Keys by full path ("HKEY_CURRENT_USER\\Software\\..."), as held in the file.
    std::map<std::u16string, RegistryKeyValues> keys;
    std::vector<std::unique_ptr<OpenRecord>> openKeys;
};
