// The settings file over arbitrary bytes. A file read clean is left exactly as it was and keeps
// every setting through a save; a damaged one is kept aside byte for byte, never written over, and
// what is saved in its place reads back clean.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_home.h"
#include "platform/settings_file.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "settings file: %s\n", what);
    std::abort();
}

// Every file the settings left in the home, the set-aside ones with it, removed for the next run.
void Clear(const std::string& path) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzHome::Folder(), ignored)) {
        if (entry.path().string().rfind(path, 0) == 0) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzHome::Reader input(data, size);
    // The setting changed after the file is read: a name of the file's alphabet, and a number.
    std::string name = "n";
    for (char c : input.Bytes(8)) {
        name += "abcdefghijklmnopqrstuvwxyz0123456789-"[static_cast<uint8_t>(c) % 37];
    }
    const int value = static_cast<int>(input.Word());
    const std::string bytes = input.Rest();

    SettingsFile settings(fuzzHome::Folder());
    Clear(settings.Path());
    if (!fuzzHome::WriteBytes(settings.Path(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        Fail("cannot write the test file");
    }
    std::string warning;
    settings.Load(warning);
    if (warning.empty()) {
        if (fuzzHome::ReadBytes(settings.Path()) != bytes) {
            Fail("a clean file was changed by reading it");
        }
        if (!settings.Save() || fuzzHome::ReadBytes(settings.Path()) != bytes) {
            Fail("a clean file was rewritten with nothing changed");
        }
    } else if (fuzzHome::ReadBytes(settings.Path() + ".bad-1") != bytes || std::filesystem::exists(settings.Path())) {
        Fail("a damaged file was not kept aside whole");
    }
    settings.SetInteger(name, value);
    if (!settings.Save()) {
        Fail("the settings could not be saved");
    }
    SettingsFile again(fuzzHome::Folder());
    again.Load(warning);
    int read = 0;
    if (!warning.empty() || !again.Integer(name, INT32_MIN, INT32_MAX, read) || read != value) {
        Fail("what was saved does not read back clean and the same");
    }
    Clear(settings.Path());
    return 0;
}
