// The statistics file over arbitrary bytes. Every record read keeps the counts agreeing (wins
// within games, the best streak within the wins, the current within the best, the rows adding up
// to the wins); what is read and then counted on is written and read back clean and the same; a
// clean file is left exactly as it was, and a damaged one is kept aside whole and replaced by a
// clean file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_end_watch.h"
#include "app/statistics.h"
#include "fuzz_home.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "statistics file: %s\n", what);
    std::abort();
}

void CheckCounts(const Statistics& statistics) {
    for (int32_t mode = 0; mode < GAME_MODES; ++mode) {
        for (int32_t level = 0; level < GAME_LEVELS; ++level) {
            const ModeLevelRecord& record = statistics.Of(static_cast<GameMode>(mode), level);
            int64_t wins = 0;
            for (int32_t rows : record.rows) {
                if (rows < 0) {
                    Fail("a negative count of wins in some rows");
                }
                wins += rows;
            }
            if (record.streak < 0 || record.streak > record.best || record.best > record.won ||
                record.won > record.played || record.played > Statistics::MAX_COUNT || wins != record.won) {
                Fail("counts that do not agree");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzHome::SharedPlatform();
    fuzzHome::Reader input(data, size);
    // Up to eight games to count on what was read, each from two bytes.
    const uint8_t games = input.Byte() % 9;
    GameEnd ends[8];
    for (uint8_t i = 0; i < games; ++i) {
        const uint8_t a = input.Byte();
        const uint8_t b = input.Byte();
        ends[i].mode = static_cast<GameMode>(a % GAME_MODES);
        ends[i].level = (a / GAME_MODES) % (GAME_LEVELS + 1);  // now and then a level the game has not
        ends[i].result = static_cast<GameResult>(b % 3);
        ends[i].rows = (b / 3) % (GUESS_ROWS + 2);
        ends[i].counted = (a & 0x80) == 0;
        ends[i].resumable = (b & 0x80) != 0;
        ends[i].board = a * 0x100000001ULL + b;
    }
    const std::string path = fuzzHome::Folder() + "/" + Statistics::FILE_NAME;
    const std::string bytes = input.Rest();
    if (!fuzzHome::WriteBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        Fail("cannot write the test file");
    }

    Statistics parsed;
    bool clean = parsed.Parse(bytes);
    CheckCounts(parsed);
    if (bytes.size() > Statistics::MAX_FILE) {
        clean = false;  // never read: nothing of it is kept
        parsed = Statistics();
    }

    Statistics loaded;
    loaded.Load();
    CheckCounts(loaded);
    if (loaded.Format() != parsed.Format()) {
        Fail("loading the file read other counts than its text");
    }
    const std::string onDisk = fuzzHome::ReadBytes(path);
    if (clean && onDisk != bytes) {
        Fail("a clean file was changed by reading it");
    }
    if (clean == (access((path + ".bad-1").c_str(), F_OK) == 0)) {
        Fail(clean ? "a clean file was kept aside" : "a damaged file was not kept aside");
    }
    if (!clean && (fuzzHome::ReadBytes(path + ".bad-1") != bytes || onDisk != loaded.Format())) {
        Fail("a damaged file was not kept aside whole and replaced by what was read");
    }

    for (uint8_t i = 0; i < games; ++i) {
        loaded.Record(ends[i]);
        CheckCounts(loaded);
    }
    Statistics again;
    if (!again.Parse(fuzzHome::ReadBytes(path)) || again.Format() != loaded.Format()) {
        Fail("what was written does not read back clean and the same");
    }

    unlink(path.c_str());
    unlink((path + ".tmp").c_str());
    unlink((path + ".bad-1").c_str());
    return 0;
}
