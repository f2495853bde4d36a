#include "store/high_score_table.h"

#include "platform/crt.h"

namespace {

const WCHAR FILE_NAME[] = u"Colvanta.dat";
const WCHAR TEMPORARY_SUFFIX[] = u".tmp";
const WCHAR PLACEHOLDER[] = u"???";

// Reads one line into `line` (room for size - 1 units), without its line end. A longer line is
// cut to fit and the rest of it skipped, so the next read starts on the next line. False at the
// end of the file.
bool ReadLine(FILE* file, WCHAR* line, int size) {
    if (fgetws(line, size, file) == nullptr) {
        return false;
    }
    size_t length = wcslen(line);
    bool ended = length > 0 && line[length - 1] == u'\n';
    if (ended) {
        line[--length] = 0;
        if (length > 0 && line[length - 1] == u'\r') {
            line[--length] = 0;
        }
    }
    WCHAR rest[64];
    while (!ended && fgetws(rest, 64, file) != nullptr) {
        size_t restLength = wcslen(rest);
        ended = restLength > 0 && rest[restLength - 1] == u'\n';
    }
    return true;
}

void SetPlaceholder(HighScoreEntry& entry, int32_t score) {
    wcscpy(entry.name, PLACEHOLDER);
    entry.score = score;
    entry.valid = 1;
}

}  // namespace

HighScoreTable::HighScoreTable() {
    RefreshLimits();
}

bool HighScoreTable::Qualifies(int32_t score) const {
    return score != 0 && (score > lowest || count < 10);
}

void HighScoreTable::RefreshLimits() {
    lowest = 0;
    HighScoreEntry table[HIGH_SCORE_ENTRIES];
    Load(table, -1);
    if (count > 0) {
        lowest = table[count - 1].score;
    }
}

bool HighScoreTable::FilePath(WCHAR* out) {
    if (GetModuleFileNameW(nullptr, out, HIGH_SCORE_PATH_SIZE) == 0) {
        out[0] = 0;
        return false;
    }
    WCHAR* slash = wcsrchr(out, u'\\');
    if (slash == nullptr) {
        out[0] = 0;
        return false;  // a path without a folder names nothing to put the file beside
    }
    slash[1] = 0;
    if (wcslen(out) + wcslen(FILE_NAME) + 1 > HIGH_SCORE_PATH_SIZE) {
        out[0] = 0;
        return false;  // the name would run past the buffer
    }
    wcscat(out, FILE_NAME);
    return true;
}

// Each character moves down by its position in the line plus the base B. Names hold characters
// of U+0020 and up, scores the digits and '-'; a line read back holds at most 11 of them, so the
// largest move is 10 + B. With B = 4 the lowest result is U+0020 - 14 = U+0012: never a line end
// (U+000A, U+000D) or 0, and no character wraps below 0. Any B from 1 to 8 would keep that.
// The length is measured again at every step, as the format always has.
void HighScoreTable::EncodeText(WCHAR* text) {
    for (size_t i = 0; i < wcslen(text); ++i) {
        text[i] = static_cast<WCHAR>(text[i] - (i + HIGH_SCORE_SHIFT_BASE));
    }
}

void HighScoreTable::DecodeText(WCHAR* text) {
    for (size_t i = 0; i < wcslen(text); ++i) {
        text[i] = static_cast<WCHAR>(text[i] + (i + HIGH_SCORE_SHIFT_BASE));
    }
}

int HighScoreTable::Load(HighScoreEntry* table, int32_t newScore) {
    fileRead = 0;
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        table[i] = HighScoreEntry{};
    }
    WCHAR path[HIGH_SCORE_PATH_SIZE];
    if (!FilePath(path)) {
        return 0;
    }
    return ReadTableFile(path, table, newScore);
}

int HighScoreTable::ReadTableFile(const WCHAR* path, HighScoreEntry* table, int32_t newScore) {
    count = 0;
    fileRead = 0;
    int result = 0;
    int i = 0;
    bool placed = false;
    FILE* file = _wfopen(path, u"r");
    if (file == nullptr) {
        if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
            return 0;  // there but unreadable: the table is unknown and must not be written
        }
        // Missing: an empty table, and an empty file from now on. "x" never empties a file that
        // appeared meanwhile.
        // The new score still takes the first place: an empty table holds nothing to lose. Only
        // a file actually made counts as read, so a folder that refuses it is never written.
        FILE* created = _wfopen(path, u"wx");
        if (created != nullptr) {
            fileRead = fclose(created) == 0 ? 1 : 0;
        }
    } else {
        while (i < HIGH_SCORE_ENTRIES) {
            WCHAR name[HIGH_SCORE_NAME_SIZE];
            WCHAR scoreText[HIGH_SCORE_SCORE_LINE + 1];
            if (!ReadLine(file, name, HIGH_SCORE_NAME_SIZE)) {
                break;
            }
            DecodeText(name);
            if (!ReadLine(file, scoreText, HIGH_SCORE_SCORE_LINE + 1)) {
                break;
            }
            DecodeText(scoreText);
            HighScoreEntry& entry = table[i];
            wcscpy(entry.name, name);
            // _wtol saturates at the 32-bit limits: a damaged line of many digits reads as the
            // largest score rather than wrapping to another one.
            entry.score = static_cast<int32_t>(_wtol(scoreText));
            entry.valid = 1;
            if (newScore >= 0 && !placed && newScore >= entry.score) {
                // Ties go above: the newer score ranks first, the others move down one place.
                if (i + 1 < HIGH_SCORE_ENTRIES) {
                    table[i + 1] = entry;
                }
                SetPlaceholder(entry, newScore);
                placed = true;
                result = i + 1;
                ++i;
            }
            ++i;
        }
        fileRead = std::ferror(file) ? 0 : 1;
        fclose(file);
    }
    for (int k = 0; k < HIGH_SCORE_ENTRIES && table[k].valid; ++k) {
        count = k + 1;
    }
    if (newScore >= 0 && !placed && i < HIGH_SCORE_ENTRIES) {
        SetPlaceholder(table[i], newScore);
        result = i + 1;
        count = i + 1;
    }
    return newScore >= 0 ? result : 0;
}

int HighScoreTable::Save() {
    WCHAR path[HIGH_SCORE_PATH_SIZE];
    WCHAR temporary[HIGH_SCORE_PATH_SIZE + 8];
    if (entries == nullptr || !fileRead || !FilePath(path)) {
        return 0;
    }
    wcscpy(temporary, path);
    wcscat(temporary, TEMPORARY_SUFFIX);
    FILE* file = _wfopen(temporary, u"w");
    if (file == nullptr) {
        return 0;
    }
    int written = 0;
    int32_t last = 0;
    bool ok = true;
    for (; written < HIGH_SCORE_ENTRIES && entries[written].valid; ++written) {
        WCHAR line[HIGH_SCORE_NAME_SIZE];
        wcsncpy(line, entries[written].name, HIGH_SCORE_NAME_SIZE - 1);
        line[HIGH_SCORE_NAME_SIZE - 1] = 0;
        EncodeText(line);
        ok = ok && fputws(line, file) >= 0 && fputws(u"\n", file) >= 0;
        WCHAR number[16];
        swprintf(number, 16, u"%d", static_cast<int>(entries[written].score));
        EncodeText(number);
        ok = ok && fputws(number, file) >= 0 && fputws(u"\n", file) >= 0;
        last = entries[written].score;
    }
    ok = ok && std::fflush(file) == 0 && !std::ferror(file);
    ok = fclose(file) == 0 && ok;
    // Renamed over the old file only when whole: a crash or a full disk never empties the table.
    if (!ok || !MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary);
        return 0;
    }
    count = written;
    lowest = written > 0 ? last : 0;
    return 1;
}
