#include "store/high_score_table.h"

#include <algorithm>

#include "platform/crt.h"

namespace {

const WCHAR FILE_NAME[] = u"Colvanta.dat";
const WCHAR PLACEHOLDER[] = u"???";

// Room for one line as read: every line the table is written with fits many times over.
constexpr int LINE_ROOM = 64;
// How much of an overlong line is skipped to find its end; a longer one stops the reading.
constexpr int MOST_SKIPPED = 65536;
// The whole file as saved: every entry's name and score line with their line ends.
constexpr int SAVED_TEXT_SIZE = HIGH_SCORE_ENTRIES * (HIGH_SCORE_NAME_SIZE + 16);

enum class LineRead { Line, End, Stop };

// One fgetws into `raw` (LINE_ROOM units): the units read, and whether they end the line. What
// fgetws does not write keeps a mark, so the zero it ends the text with is the last zero in the
// buffer, even when the line itself holds zeros. -1 at the end of the file.
int ReadPiece(FILE* file, WCHAR* raw, bool& ended) {
    for (int i = 0; i < LINE_ROOM; ++i) {
        raw[i] = 1;
    }
    if (fgetws(raw, LINE_ROOM, file) == nullptr) {
        return -1;
    }
    int length = LINE_ROOM - 1;
    while (length > 0 && raw[length] != 0) {
        --length;
    }
    ended = length > 0 && raw[length - 1] == u'\n';
    return length;
}

// Reads one line into `line` (room for size - 1 units), without its line end. `damaged` is set
// for what the table is never written with: a zero or a byte that is not UTF-8 (read as U+FFFD),
// a line longer than its room (cut to fit, the rest skipped), a last line without its line end.
// A line that does not end within MOST_SKIPPED units stops the reading, so a huge file is never
// read through.
LineRead ReadLine(FILE* file, WCHAR* line, int size, int32_t& damaged) {
    WCHAR raw[LINE_ROOM];
    bool ended = false;
    int length = ReadPiece(file, raw, ended);
    if (length < 0) {
        return LineRead::End;
    }
    if (ended) {
        --length;
        if (length > 0 && raw[length - 1] == u'\r') {
            --length;
        }
    }
    for (int i = 0; i < length; ++i) {
        if (raw[i] == 0 || raw[i] == 0xFFFD) {
            damaged = 1;
        }
    }
    if (length > size - 1 || !ended) {
        damaged = 1;
        length = std::min(length, size - 1);
    }
    for (int i = 0; i < length; ++i) {
        line[i] = raw[i];
    }
    line[length] = 0;
    WCHAR rest[LINE_ROOM];
    for (int skipped = 0; !ended; skipped += LINE_ROOM) {
        if (skipped >= MOST_SKIPPED) {
            return LineRead::Stop;
        }
        if (ReadPiece(file, rest, ended) < 0) {
            break;  // the last line, without its line end
        }
    }
    return LineRead::Line;
}

// A score as the table is written with it: a sign only for a negative score, then digits.
bool PlainScore(const WCHAR* text) {
    const WCHAR* digit = text[0] == u'-' ? text + 1 : text;
    if (*digit == 0) {
        return false;
    }
    for (; *digit != 0; ++digit) {
        if (*digit < u'0' || *digit > u'9') {
            return false;
        }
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
    fileDamaged = 0;
    FILE* file = _wfopen(path, u"r");
    HighScoreEntry read[HIGH_SCORE_ENTRIES] = {};
    int readCount = 0;
    if (file == nullptr) {
        DWORD attributes = GetFileAttributesW(path);
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 &&
            attributes != INVALID_FILE_ATTRIBUTES) {
            // Not a file at all (a folder, a FIFO, a link to nothing): an empty table, and the
            // thing is kept aside before the first save, as a damaged file is.
            fileRead = 1;
            fileDamaged = 1;
        } else if (attributes != INVALID_FILE_ATTRIBUTES) {
            return 0;  // there but unreadable: the table is unknown and must not be written
        } else {
            // Missing: an empty table, and an empty file from now on. "x" never empties a file
            // that appeared meanwhile. The new score still takes the first place: an empty table
            // holds nothing to lose. Only a file actually made counts as read, so a folder that
            // refuses it is never written.
            FILE* created = _wfopen(path, u"wx");
            if (created != nullptr) {
                fileRead = fclose(created) == 0 ? 1 : 0;
            }
        }
    } else {
        // The whole file is looked at, whatever the new score: a damaged part anywhere keeps the
        // file from being replaced without a copy.
        LineRead got = LineRead::Line;
        WCHAR name[HIGH_SCORE_NAME_SIZE];
        WCHAR scoreText[HIGH_SCORE_SCORE_LINE + 1];
        while (readCount < HIGH_SCORE_ENTRIES) {
            got = ReadLine(file, name, HIGH_SCORE_NAME_SIZE, fileDamaged);
            if (got != LineRead::Line) {
                break;
            }
            got = ReadLine(file, scoreText, HIGH_SCORE_SCORE_LINE + 1, fileDamaged);
            if (got != LineRead::Line) {
                fileDamaged = 1;  // a name without its score: the file was cut
                break;
            }
            DecodeText(name);
            DecodeText(scoreText);
            if (!PlainScore(scoreText)) {
                fileDamaged = 1;
            }
            HighScoreEntry& entry = read[readCount++];
            wcscpy(entry.name, name);
            // _wtol saturates at the 32-bit limits: a damaged line of many digits reads as the
            // largest score rather than wrapping to another one.
            entry.score = static_cast<int32_t>(_wtol(scoreText));
            entry.valid = 1;
        }
        if (got == LineRead::Line && ReadLine(file, name, HIGH_SCORE_NAME_SIZE, fileDamaged) != LineRead::End) {
            fileDamaged = 1;  // more than ten entries
        }
        fileRead = std::ferror(file) ? 0 : 1;
        fclose(file);
    }
    int result = 0;
    int i = 0;
    bool placed = false;
    for (int k = 0; k < readCount && i < HIGH_SCORE_ENTRIES; ++k) {
        HighScoreEntry& entry = table[i];
        entry = read[k];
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
    if (entries == nullptr || !fileRead || !FilePath(path)) {
        return 0;
    }
    WCHAR text[SAVED_TEXT_SIZE];
    text[0] = 0;
    int written = 0;
    int32_t last = 0;
    for (; written < HIGH_SCORE_ENTRIES && entries[written].valid; ++written) {
        WCHAR line[HIGH_SCORE_NAME_SIZE];
        wcsncpy(line, entries[written].name, HIGH_SCORE_NAME_SIZE - 1);
        line[HIGH_SCORE_NAME_SIZE - 1] = 0;
        // Control characters come only from a damaged file (which was kept aside); a name is
        // written with '?' in their places, so what is written always reads back whole and clean.
        for (WCHAR* c = line; *c != 0; ++c) {
            *c = *c < 0x20 ? u'?' : *c;
        }
        EncodeText(line);
        wcscat(text, line);
        wcscat(text, u"\n");
        WCHAR number[16];
        swprintf(number, 16, u"%d", static_cast<int>(entries[written].score));
        EncodeText(number);
        wcscat(text, number);
        wcscat(text, u"\n");
        last = entries[written].score;
    }
    // Written beside and renamed over the old file only when whole, a damaged file kept aside
    // first: a crash or a full disk never empties the table.
    if (!ReplaceFileTextW(path, text, fileDamaged ? TRUE : FALSE)) {
        return 0;
    }
    fileDamaged = 0;
    count = written;
    lowest = written > 0 ? last : 0;
    return 1;
}
