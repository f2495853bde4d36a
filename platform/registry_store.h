// The registry store: typed values under keys, kept in one text file (registry.reg) in the
// home folder. Writes only mark the store dirty; FlushPending writes the whole state at once, so a
// handled message's values reach the disk together and a kill leaves the last completed flush.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/types.h"

// The handle value HKEY_CURRENT_USER stands for (the handset's own number for that root).
constexpr uintptr_t REGISTRY_CURRENT_USER_ROOT = 0x80000001u;
// Limits that keep every stored value writable as one line the reader accepts.
constexpr size_t REGISTRY_MAX_NAME = 255;         // code units in a value name or a key name part
constexpr size_t REGISTRY_MAX_KEY_PATH = 1024;    // code units in a whole key path
constexpr size_t REGISTRY_MAX_DATA = 65536;       // bytes of one value
constexpr size_t REGISTRY_MAX_LINE = 256 * 1024;  // bytes of one line of the file
constexpr size_t REGISTRY_MAX_FILE = 16 * 1024 * 1024;

// One value: its type and its bytes exactly as they were set.
struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    bool operator==(const RegistryValue& other) const = default;
};

// The values of one key by name, and the keys by full path ("HKEY_CURRENT_USER\\Software\\...").
typedef std::map<std::u16string, RegistryValue> RegistryKeyValues;
typedef std::map<std::u16string, RegistryKeyValues> RegistryKeys;

class RegistryStore {
public:
    explicit RegistryStore(const std::string& homeFolder);
    // Writes what is still pending.
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The root key handle the free functions hand out as HKEY_CURRENT_USER.
    static HKEY CurrentUserRoot();

    // Opens parent\subKey, creating it when missing; parent is the root or an open key. The file
    // is read the first time any key is opened. ERROR_SUCCESS with a new handle in `result`;
    // ERROR_INVALID_HANDLE for a bad parent, ERROR_INVALID_PARAMETER for a bad path.
    LONG OpenKey(HKEY parent, const std::u16string& subKey, HKEY* result, bool* created);
    // ERROR_SUCCESS and the pending values flushed, or ERROR_INVALID_HANDLE for a key not open.
    LONG CloseKey(HKEY key);
    bool IsOpen(HKEY key) const;

    // Stores name, type and bytes as given and marks the store dirty.
    LONG SetValue(HKEY key, const std::u16string& name, DWORD type, const BYTE* data, DWORD size);
    // Answers as the handset does: the type reported when asked, a null data pointer asks only
    // the size, a buffer too small gives ERROR_MORE_DATA and leaves the buffer untouched.
    LONG QueryValue(HKEY key, const std::u16string& name, DWORD* type, BYTE* data, DWORD* size) const;

    // Writes the state to disk when anything changed since the last flush. 1 when the disk now
    // holds the state in memory; 0 when the write failed: the older file stays intact, the
    // values stay in memory and the next flush tries again.
    int FlushPending();
    bool Dirty() const { return dirty; }
    // Why the last flush that gave 0 failed (an errno value).
    int LastError() const { return lastError; }

    std::string FilePath() const;
    // Where the last damaged file was kept aside ("" when none).
    const std::string& SetAsidePath() const { return setAsidePath; }

    // The text form of a whole state, and its reading. ParseText gives 1 when the whole text was
    // understood; on 0, `keys` holds the sections and values of the lines that could be read.
    static std::string FormatText(const RegistryKeys& keys);
    static int ParseText(const std::string& text, RegistryKeys& keys);

private:
    void LoadOnce();
    bool SetAside();
    bool WriteFile(const std::string& text);
    const RegistryKeyValues* ValuesOf(HKEY key) const;

    std::string home;
    bool loaded = false;
    bool dirty = false;
    int lastError = 0;
    bool setAsidePending = false;  // a damaged file is still in the way of the next save
    std::string setAsidePath;
    RegistryKeys keys;
    std::map<uintptr_t, std::u16string> openKeys;  // handle -> key path
    uintptr_t nextHandle = 0x1000;                 // handles are never reused
};
