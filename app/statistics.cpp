#include "app/statistics.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/own_files.h"

namespace {

constexpr std::string_view HEADER = "colvanta statistics 1";
constexpr std::string_view LEFT_WORD = "left";
constexpr const char* MODE_NAMES[GAME_MODES] = {"normal", "timed", "challenge"};
constexpr size_t MOST_DIGITS = 9;
constexpr size_t BOARD_DIGITS = 16;
constexpr int32_t DECIMAL = 10;
constexpr int32_t HEX = 16;

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == separator) {
            parts.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    return parts;
}

// A count as written: decimal digits, no sign, no leading zero, at most MAX_COUNT.
bool CountOf(std::string_view text, int32_t& value) {
    if (text.empty() || text.size() > MOST_DIGITS || (text.size() > 1 && text[0] == '0')) {
        return false;
    }
    int32_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * DECIMAL + (c - '0');
    }
    value = number;
    return true;
}

bool BoardOf(std::string_view text, uint64_t& board) {
    if (text.size() != BOARD_DIGITS) {
        return false;
    }
    uint64_t number = 0;
    for (char c : text) {
        int32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + DECIMAL;
        } else {
            return false;
        }
        number = number * HEX + static_cast<uint64_t>(digit);
    }
    board = number;
    return true;
}

bool ModeOf(std::string_view text, int32_t& mode) {
    for (int32_t m = 0; m < GAME_MODES; ++m) {
        if (text == MODE_NAMES[m]) {
            mode = m;
            return true;
        }
    }
    return false;
}

// One record line: MODE LEVEL PLAYED WON STREAK BEST ROWS, the numbers agreeing with each other
// as counting games makes them.
bool RecordOf(const std::vector<std::string_view>& fields, int32_t& mode, int32_t& level, ModeLevelRecord& record) {
    constexpr size_t FIELDS = 7;
    if (fields.size() != FIELDS || !ModeOf(fields[0], mode) || !CountOf(fields[1], level) || level >= GAME_LEVELS ||
        !CountOf(fields[2], record.played) || !CountOf(fields[3], record.won) || !CountOf(fields[4], record.streak) ||
        !CountOf(fields[5], record.best)) {
        return false;
    }
    const std::vector<std::string_view> rows = Split(fields[6], ',');
    if (rows.size() != static_cast<size_t>(GUESS_ROWS)) {
        return false;
    }
    int64_t wins = 0;
    for (int32_t row = 0; row < GUESS_ROWS; ++row) {
        if (!CountOf(rows[row], record.rows[row])) {
            return false;
        }
        wins += record.rows[row];
    }
    return record.played > 0 && record.won <= record.played && record.best <= record.won &&
           record.streak <= record.best && wins == record.won;
}

}  // namespace

const char* Statistics::ModeName(GameMode mode) {
    return MODE_NAMES[static_cast<int32_t>(mode)];
}

ModeLevelRecord& Statistics::At(GameMode mode, int32_t level) {
    return records[static_cast<int32_t>(mode)][level >= 0 && level < GAME_LEVELS ? level : 0];
}

const ModeLevelRecord& Statistics::Of(GameMode mode, int32_t level) const {
    return records[static_cast<int32_t>(mode)][level >= 0 && level < GAME_LEVELS ? level : 0];
}

std::string Statistics::RecordLine(GameMode mode, int32_t level) const {
    const ModeLevelRecord& record = Of(mode, level);
    std::string line = std::string(ModeName(mode)) + " " + std::to_string(level) + " " + std::to_string(record.played) +
                       " " + std::to_string(record.won) + " " + std::to_string(record.streak) + " " +
                       std::to_string(record.best) + " ";
    for (int32_t row = 0; row < GUESS_ROWS; ++row) {
        line += std::to_string(record.rows[row]);
        if (row + 1 < GUESS_ROWS) {
            line += ',';
        }
    }
    return line;
}

std::string Statistics::Format() const {
    std::string text(HEADER);
    text += '\n';
    for (int32_t mode = 0; mode < GAME_MODES; ++mode) {
        for (int32_t level = 0; level < GAME_LEVELS; ++level) {
            if (records[mode][level].played > 0) {
                text += RecordLine(static_cast<GameMode>(mode), level) + "\n";
            }
        }
    }
    if (hasLeft) {
        char line[32];
        std::snprintf(line, sizeof line, "left %016llx\n", static_cast<unsigned long long>(leftBoard));
        text += line;
    }
    return text;
}

bool Statistics::Parse(const std::string& text) {
    *this = Statistics();
    std::vector<std::string_view> lines = Split(text, '\n');
    // The last piece follows the last line end: empty in a whole file, a cut line otherwise.
    bool clean = lines.back().empty();
    lines.pop_back();
    // Without its header the file is damaged, and its first line may still be a record.
    const bool headed = !lines.empty() && lines[0] == HEADER;
    clean = clean && headed;
    bool seen[GAME_MODES][GAME_LEVELS] = {};
    for (size_t i = headed ? 1 : 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = Split(lines[i], ' ');
        uint64_t board = 0;
        if (fields.size() == 2 && fields[0] == LEFT_WORD && BoardOf(fields[1], board) && !hasLeft) {
            hasLeft = true;
            leftBoard = board;
            continue;
        }
        int32_t mode = 0;
        int32_t level = 0;
        ModeLevelRecord record;
        if (!RecordOf(fields, mode, level, record) || seen[mode][level]) {
            clean = false;
            continue;
        }
        seen[mode][level] = true;
        records[mode][level] = record;
    }
    return clean;
}

void Statistics::Load() {
    std::string text;
    const OwnFileRead read = ReadOwnFile(FILE_NAME, MAX_FILE, text);
    if (read == OwnFileRead::Missing) {
        *this = Statistics();
        return;
    }
    // A file that is there but cannot be read may hold every count: this run counts in memory
    // and never writes over it.
    if (read == OwnFileRead::Unreadable) {
        *this = Statistics();
        leftAlone = true;
        return;
    }
    if (read == OwnFileRead::Read && Parse(text)) {
        return;
    }
    // What could be read stays; the damaged file is kept for whoever wants to look at it and a
    // clean one takes its place at once, so the damage is told once.
    asidePending = true;
    Save();
}

bool Statistics::Save() {
    if (leftAlone) {
        return false;
    }
    // Never write over a damaged file that could not be kept aside yet.
    if (asidePending) {
        if (!SetOwnFileAside(FILE_NAME)) {
            return false;
        }
        asidePending = false;
    }
    return ReplaceOwnFile(FILE_NAME, Format());
}

void Statistics::FollowLeftGame(uint64_t board) {
    if (hasLeft && leftBoard == board) {
        return;
    }
    hasLeft = true;
    leftBoard = board;
    Save();
}

void Statistics::Record(const GameEnd& end) {
    // A challenge is never saved, so it leaves the saved game's mark alone; any other end either
    // leaves its game saved (End Game) or ends what was saved.
    if (end.mode != GameMode::Challenge) {
        hasLeft = end.resumable;
        leftBoard = end.resumable ? end.board : 0;
    }
    ModeLevelRecord& record = At(end.mode, end.level);
    // Every other count is at most the games played, so a record full of games stops whole and
    // what is written always reads back.
    if (end.counted && record.played < MAX_COUNT) {
        ++record.played;
        if (end.result == GameResult::Won) {
            ++record.won;
            ++record.streak;
            record.best = std::max(record.best, record.streak);
            ++record.rows[std::clamp(end.rows, 1, GUESS_ROWS) - 1];
        } else {
            record.streak = 0;
        }
    }
    Save();
}
