// The high-score file over arbitrary bytes, read with and without a new score to place. The table
// read must keep its shape (at most ten entries, valid ones first, names terminated), a new score
// must land where the ranking puts it without disturbing the rest, a score the table accepts must
// find a place, and what is read must survive a save: written and read back it is the same table,
// and a damaged file is kept aside whole.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_home.h"
#include "platform/crt.h"
#include "store/high_score_table.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "high-score file: %s\n", what);
    std::abort();
}

bool Terminated(const HighScoreEntry& entry) {
    for (WCHAR c : entry.name) {
        if (c == 0) {
            return true;
        }
    }
    return false;
}

bool SameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.valid == b.valid && a.score == b.score && wcscmp(a.name, b.name) == 0;
}

// A character a player can type (no control character): names of these are stored exactly.
bool Typeable(WCHAR c) {
    return c >= 0x20;
}

void CheckShape(const HighScoreTable& table, const HighScoreEntry* entries) {
    if (table.count < 0 || table.count > HIGH_SCORE_ENTRIES) {
        Fail("the count is outside 0 to 10");
    }
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        if ((entries[i].valid != 0) != (i < table.count)) {
            Fail("the valid entries are not the first count ones");
        }
        if (!Terminated(entries[i])) {
            Fail("a name runs past its field");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzHome::SharedPlatform();
    fuzzHome::Reader input(data, size);
    const uint8_t mode = input.Byte();
    // Scores near the table's own, and now and then any score at all.
    int32_t newScore = -1;
    if ((mode & 1) != 0) {
        const uint32_t word = input.Word();
        newScore = static_cast<int32_t>((mode & 2) != 0 ? word & 0x7FFFFFFF : word % 5000);
    }
    const std::string home = fuzzHome::Folder();
    const std::string path = home + "/Colvanta.dat";
    const std::string bytes = input.Rest();
    if (!fuzzHome::WriteBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        Fail("cannot write the test file");
    }

    HighScoreTable table;
    const int32_t countAtStart = table.count;
    const int32_t lowestAtStart = table.lowest;

    HighScoreEntry plain[HIGH_SCORE_ENTRIES];
    if (table.Load(plain, -1) != 0) {
        Fail("a read without a new score gave a row");
    }
    CheckShape(table, plain);
    if (table.count != countAtStart || lowestAtStart != (table.count > 0 ? plain[table.count - 1].score : 0)) {
        Fail("count and lowest differ from the table read");
    }
    const int32_t plainCount = table.count;

    if (newScore >= 0) {
        HighScoreEntry placed[HIGH_SCORE_ENTRIES];
        const bool qualifies = table.Qualifies(newScore);
        const int row = table.Load(placed, newScore);
        CheckShape(table, placed);
        if (qualifies && row == 0) {
            Fail("a score the table accepts found no place in it");
        }
        if (row < 0 || row > table.count) {
            Fail("the new row is outside the table");
        }
        if (row > 0) {
            const HighScoreEntry& entry = placed[row - 1];
            if (wcscmp(entry.name, u"???") != 0 || entry.score != newScore) {
                Fail("the new row does not hold the placeholder and the new score");
            }
            for (int i = 0; i < row - 1; ++i) {
                if (placed[i].score <= newScore) {
                    Fail("a score at or below the new one stays above it");
                }
            }
            // Without the placeholder the table is the file's table, its last entry dropped when
            // it was full.
            const int32_t kept = plainCount < HIGH_SCORE_ENTRIES ? plainCount : HIGH_SCORE_ENTRIES - 1;
            if (table.count != kept + 1) {
                Fail("placing a score changed how many entries the file gave");
            }
            for (int i = 0, j = 0; i < table.count; ++i) {
                if (i == row - 1) {
                    continue;
                }
                if (!SameEntry(placed[i], plain[j++])) {
                    Fail("placing a score changed another entry");
                }
            }
        } else {
            if (plainCount < HIGH_SCORE_ENTRIES) {
                Fail("a table with room left gave a new score no place");
            }
            for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
                if (!SameEntry(placed[i], plain[i])) {
                    Fail("a score with no place changed the table");
                }
            }
        }
    }

    // What was read is saved and read back: the same scores in the same places, and the same
    // names, but that a control character (which only a damaged file holds) comes back as '?'.
    // A damaged file is kept aside whole before the save; what the program writes never reads
    // as damaged.
    HighScoreEntry before[HIGH_SCORE_ENTRIES];
    table.Load(before, -1);
    const bool damaged = table.fileDamaged != 0;
    table.entries = before;
    if (table.Save() != 1) {
        Fail("the table read cannot be saved");
    }
    table.entries = nullptr;
    if (damaged && fuzzHome::ReadBytes(path + ".bad-1") != bytes) {
        Fail("a damaged file was not kept aside whole");
    }
    if (!damaged && access((path + ".bad-1").c_str(), F_OK) == 0) {
        Fail("a whole file was kept aside");
    }
    HighScoreEntry after[HIGH_SCORE_ENTRIES];
    table.Load(after, -1);
    if (table.fileDamaged != 0) {
        Fail("a file the program wrote reads as damaged");
    }
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        if (before[i].valid != after[i].valid || before[i].score != after[i].score) {
            Fail("a saved score reads back as another");
        }
        WCHAR expected[HIGH_SCORE_NAME_SIZE];
        wcscpy(expected, before[i].name);
        for (WCHAR* c = expected; *c != 0; ++c) {
            *c = Typeable(*c) ? *c : u'?';
        }
        if (wcscmp(expected, after[i].name) != 0) {
            Fail("a saved name reads back as another");
        }
    }

    unlink(path.c_str());
    unlink((path + ".tmp").c_str());
    unlink((path + ".bad-1").c_str());
    return 0;
}
