// The registry functions the game calls, answered by the platform instance's registry store.
#include "platform/registry.h"

#include <string>

#include "platform/crt.h"
#include "platform/platform.h"
#include "platform/registry_store.h"

const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(REGISTRY_CURRENT_USER_ROOT);

namespace {

// A null value name is the key's default value, as on the handset.
std::u16string NameOf(LPCWSTR name) {
    return name == nullptr ? std::u16string() : std::u16string(name, wcslen(name));
}

}  // namespace

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD /*reserved*/, LPWSTR /*keyClass*/, DWORD /*options*/,
                     REGSAM /*access*/, void* /*security*/, HKEY* result, LPDWORD disposition) {
    // Cleared ahead of the checks below, so a caller refused by them finds null instead of a stale
    // handle.
    if (result != nullptr) {
        *result = nullptr;
    }
    // Asked first because Platform::Current() aborts the process when no instance exists.
    if (!Platform::Exists()) {
        return ERROR_INVALID_HANDLE;
    }
    if (subKey == nullptr || result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    bool created = false;
    LONG status = Platform::Current().Registry().OpenKey(key, NameOf(subKey), result, &created);
    // On failure the caller's disposition is left untouched.
    if (status == ERROR_SUCCESS && disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return status;
}

// The reserved argument is ignored here, unlike in RegQueryValueExW; type, data and size reach the
// store as given.
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data, DWORD size) {
    if (!Platform::Exists()) {
        return ERROR_INVALID_HANDLE;
    }
    return Platform::Current().Registry().SetValue(key, NameOf(valueName), type, data, size);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (!Platform::Exists()) {
        return ERROR_INVALID_HANDLE;
    }
    // A non-null reserved pointer is refused before the store is asked, so type, data and size
    // stay as the caller left them.
    if (reserved != nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return Platform::Current().Registry().QueryValue(key, NameOf(valueName), type, data, size);
}

LONG RegCloseKey(HKEY key) {
    if (!Platform::Exists()) {
        return ERROR_INVALID_HANDLE;
    }
    // The store's own status is passed back, as in the other calls.
    return Platform::Current().Registry().CloseKey(key);
}
