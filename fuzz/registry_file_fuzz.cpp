// The registry file over arbitrary bytes. Whatever the reader makes of a file must be something the
// writer writes and the reader then reads back whole and unchanged; and a file the store cannot
// read whole is kept aside byte for byte, never written over, while the store goes on with what
// it could read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_home.h"
#include "platform/registry.h"
#include "platform/registry_store.h"

namespace {

const char16_t GAME_KEY[] = u"Software\\Brenholt\\Colvanta";
const char16_t GAME_KEY_PATH[] = u"HKEY_CURRENT_USER\\Software\\Brenholt\\Colvanta";

void Fail(const char* what) {
    std::fprintf(stderr, "registry file: %s\n", what);
    std::abort();
}

char16_t Fold(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool SamePath(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

// The text form alone: read, write, read again.
void CheckTextForm(const std::string& text, RegistryKeys& keys) {
    (void)RegistryStore::ParseText(text, keys);
    for (const auto& key : keys) {
        if (key.first.empty() || key.first.size() > REGISTRY_MAX_KEY_PATH) {
            Fail("a key path outside its limits was taken");
        }
        for (const auto& value : key.second) {
            if (value.first.size() > REGISTRY_MAX_NAME || value.second.data.size() > REGISTRY_MAX_DATA) {
                Fail("a value outside its limits was taken");
            }
        }
    }
    const std::string written = RegistryStore::FormatText(keys);
    RegistryKeys again;
    if (RegistryStore::ParseText(written, again) != 1) {
        Fail("the file written from what was read does not read back whole");
    }
    if (again != keys) {
        Fail("the file written from what was read reads back as other values");
    }
    if (RegistryStore::FormatText(again) != written) {
        Fail("the same values give two texts");
    }
}

// The store over the same bytes as its file: opening the game's key, reading through it, saving.
void CheckStore(const std::string& text, const RegistryKeys& parsed) {
    const std::string& home = fuzzHome::Folder();
    const std::string path = home + "/registry.reg";
    if (!fuzzHome::WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
        Fail("cannot write the test file");
    }
    RegistryKeys expected;
    const bool whole = RegistryStore::ParseText(text, expected) == 1;
    std::string asidePath;
    {
        RegistryStore store(home);
        HKEY key = nullptr;
        if (store.OpenKey(RegistryStore::CurrentUserRoot(), GAME_KEY, &key, nullptr) != ERROR_SUCCESS) {
            Fail("the game's key does not open");
        }
        // Every value of the game's key reads as the file had it; a buffer one byte short is left
        // as it was.
        for (const auto& entry : parsed) {
            if (!SamePath(entry.first, GAME_KEY_PATH)) {
                continue;
            }
            for (const auto& value : entry.second) {
                BYTE buffer[REGISTRY_MAX_DATA + 1];
                DWORD type = 0;
                DWORD size = sizeof buffer;
                if (store.QueryValue(key, value.first, &type, buffer, &size) != ERROR_SUCCESS ||
                    type != value.second.type || size != value.second.data.size() ||
                    (size > 0 && std::memcmp(buffer, value.second.data.data(), size) != 0)) {
                    Fail("a value of the file does not read back through the store");
                }
                if (size > 0) {
                    std::memset(buffer, 0xA5, size);
                    DWORD shortSize = size - 1;
                    if (store.QueryValue(key, value.first, nullptr, buffer, &shortSize) != ERROR_MORE_DATA ||
                        shortSize != size || buffer[0] != 0xA5 || buffer[size - 1] != 0xA5) {
                        Fail("a short buffer is not refused whole");
                    }
                }
            }
        }
        if (store.FlushPending() != 1) {
            Fail("the store cannot save");
        }
        asidePath = store.SetAsidePath();
    }
    if (whole != asidePath.empty()) {
        Fail(whole ? "a whole file was set aside" : "a damaged file was not set aside");
    }
    if (!whole && fuzzHome::ReadBytes(asidePath) != text) {
        Fail("the damaged file set aside is not the file that was there");
    }
    // The saved file: what could be read, and the game's key.
    bool hasGameKey = false;
    for (const auto& entry : expected) {
        hasGameKey = hasGameKey || SamePath(entry.first, GAME_KEY_PATH);
    }
    if (!hasGameKey) {
        expected[GAME_KEY_PATH];
    }
    RegistryKeys saved;
    const std::string savedText = fuzzHome::ReadBytes(path);
    if (RegistryStore::ParseText(savedText, saved) != 1 || saved != expected) {
        Fail("the saved file does not hold what the store read and opened");
    }
    unlink(path.c_str());
    if (!asidePath.empty()) {
        unlink(asidePath.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RegistryKeys keys;
    CheckTextForm(text, keys);
    CheckStore(text, keys);
    return 0;
}
