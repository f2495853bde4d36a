// What saving the game costs: one move's values written and flushed (the disk's sync dominates),
// and the text form of the saved game written and read back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "platform/registry_store.h"

namespace {

// The values of a game in progress: level, code, ten rows, timed mode, score, credit.
void FillGame(RegistryStore& store, HKEY key, uint32_t move) {
    // Paired by index with names below, so the two arrays must keep the same order and length.
    uint32_t numbers[] = {1, 0, 0, 1000 - move};
    const char16_t* names[] = {u"Level", u"Crazy Level", u"Score", u"Credit"};
    for (int i = 0; i < 4; ++i) {
        store.SetValue(key, names[i], REG_DWORD, reinterpret_cast<BYTE*>(&numbers[i]), 4);
    }
    // Sizes are in bytes: four UTF-16 letters make 8, and the terminating zero is left out.
    store.SetValue(key, u"LS", REG_SZ, reinterpret_cast<const BYTE*>(u"ABCD"), 8);
    for (int row = 0; row < 10; ++row) {
        std::u16string name = u"L" + std::u16string(1, static_cast<char16_t>(u'0' + row));
        // Rows L0 to L4 hold a guess; L5 to L9 are stored with length 0, as rows not yet played.
        store.SetValue(key, name, REG_SZ, reinterpret_cast<const BYTE*>(u"HGFE"), row < 5 ? 8 : 0);
    }
}

class Home {
public:
    Home() {
        std::string pattern = (std::filesystem::temp_directory_path() / "colvanta-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so pattern holds the real folder name
        // afterwards; on failure path is empty.
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~Home() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void BM_SaveOneMove(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the folder goes only once the
    // store is done.
    Home home;
    RegistryStore store(home.path);
    HKEY key = nullptr;
    store.OpenKey(RegistryStore::CurrentUserRoot(), u"Software\\Brenholt\\Colvanta", &key, nullptr);
    FillGame(store, key, 0);
    uint32_t move = 0;
    for (auto _ : state) {
        // Score and Credit change on every pass (move 1 gives 1 and 999), so each flush has new
        // values to write. L5, the first empty row, keeps the same letters after the first pass.
        ++move;
        uint32_t credit = 1000 - move;
        store.SetValue(key, u"L5", REG_SZ, reinterpret_cast<const BYTE*>(u"ABCD"), 8);
        store.SetValue(key, u"Score", REG_DWORD, reinterpret_cast<BYTE*>(&move), 4);
        store.SetValue(key, u"Credit", REG_DWORD, reinterpret_cast<BYTE*>(&credit), 4);
        benchmark::DoNotOptimize(store.FlushPending());
    }
}
BENCHMARK(BM_SaveOneMove)->Unit(benchmark::kMicrosecond);

void BM_FormatAndParseTheSavedGame(benchmark::State& state) {
    Home home;
    RegistryStore store(home.path);
    HKEY key = nullptr;
    store.OpenKey(RegistryStore::CurrentUserRoot(), u"Software\\Brenholt\\Colvanta", &key, nullptr);
    FillGame(store, key, 0);
    // Puts the values on disk, since the text to be parsed is read back from the store's file
    // below.
    store.FlushPending();
    RegistryKeys keys;
    RegistryStore::ParseText(std::string(), keys);
    std::string text;
    {
        std::FILE* file = std::fopen(store.FilePath().c_str(), "rb");
        char buffer[4096];
        size_t n = file != nullptr ? std::fread(buffer, 1, sizeof buffer, file) : 0;
        text.assign(buffer, n);
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    for (auto _ : state) {
        // A fresh map each pass, so every parse starts from empty and the formatting works on what
        // was just parsed.
        RegistryKeys parsed;
        benchmark::DoNotOptimize(RegistryStore::ParseText(text, parsed));
        benchmark::DoNotOptimize(RegistryStore::FormatText(parsed));
    }
}
BENCHMARK(BM_FormatAndParseTheSavedGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
