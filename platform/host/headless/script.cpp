/*
 * Turns one line of the headless script into a ScriptCommand that HeadlessHost::Start can run
 * without checking it again. A line is first trimmed of its carriage return and tested for being
 * blank, then `type` is taken from the raw text, and the other verbs are split into words and
 * checked one by one. Nothing is kept between calls, so the order of commands and the line numbers
 * are the caller's concern. Counts, points and times are held to their ranges here, which is what
 * makes the narrowing casts fit.
 */
#include "platform/host/headless/script.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/handset_keys.h"
#include "platform/screen_size.h"
#include "platform/utf16.h"

namespace {

// Bounds the presses one `key` line can ask for; the host queues them one at a time, each when the
// program is idle.
constexpr int MOST_PRESSES = 100000;
// 604800000 ms, which fits the uint32_t that carries a wait or a tap's hold.
constexpr uint32_t LONGEST_WAIT_MS = 7 * 24 * 3600 * 1000u;  // a week of virtual time

// A whole decimal number in [low, high].
bool Number(const std::string& text, unsigned long long low, unsigned long long high, unsigned long long& out) {
    // Digits only, because strtoull would also take leading space and a sign, and would wrap "-1"
    // to a huge value. Twelve digits at most cannot overflow, so errno needs no check; leading
    // zeros count towards the twelve, and "007" is 7.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::strtoull(text.c_str(), nullptr, 10);
    // out is already overwritten when the range check fails, so it means something only on true.
    return out >= low && out <= high;
}

// A screen point: x from 0 to 175, y from 0 to 219.
bool ScreenPoint(const std::string& xText, const std::string& yText, int& x, int& y, std::string& error) {
    unsigned long long number = 0;
    if (!Number(xText, 0, SCREEN_WIDTH - 1, number)) {
        error = "x must be a whole number from 0 to " + std::to_string(SCREEN_WIDTH - 1) + ", not '" + xText + "'";
        return false;
    }
    // x is stored before y is checked, so a bad y leaves the point half set.
    x = static_cast<int>(number);
    if (!Number(yText, 0, SCREEN_HEIGHT - 1, number)) {
        error = "y must be a whole number from 0 to " + std::to_string(SCREEN_HEIGHT - 1) + ", not '" + yText + "'";
        return false;
    }
    y = static_cast<int>(number);
    return true;
}

// The words of a line, up to a `#` that starts a word (a trailing comment).
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        // Only a word's first character counts: `shot a#b.png` keeps its name, while `shot a.png
        // #b` loses the last word.
        if (word[0] == '#') {
            break;
        }
        words.push_back(word);
    }
    return words;
}

}  // namespace

// The caller may use command only when Command is returned: after Bad it can be partly filled,
// with kind still at its default, Close. error is set on each Bad.
ScriptLine ParseScriptLine(const std::string& rawLine, ScriptCommand& command, std::string& error) {
    std::string line = rawLine;
    // A script with CRLF line ends leaves the '\r' here, and `type` would otherwise send it as a
    // character.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') {
        return ScriptLine::Blank;
    }
    // Clears what an earlier line left, so that a `key` without a count presses once and a `tap`
    // without a hold has ms 0.
    command = ScriptCommand();
    // `type` takes the rest of the line as it stands, `#` and spaces included.
    if (line.compare(start, 4, "type") == 0 &&
        (line.size() == start + 4 || line[start + 4] == ' ' || line[start + 4] == '\t')) {
        command.kind = ScriptCommand::Kind::Type;
        // Exactly one separator is skipped: "type  a" types a space and then "a", and a bare
        // "type" gives empty text.
        command.text = utf16::FromUtf8Loose(line.size() > start + 5 ? line.substr(start + 5) : std::string());
        return ScriptLine::Command;
    }
    std::vector<std::string> words = Words(line);
    // White space other than spaces and tabs (a vertical tab, a form feed) can leave no word at
    // all: such a line is blank too.
    if (words.empty()) {
        return ScriptLine::Blank;
    }
    const std::string& verb = words[0];
    unsigned long long number = 0;
    if (verb == "key") {
        if (words.size() < 2 || words.size() > 3) {
            error = "key wants a key name and an optional count: key NAME [N]";
            return ScriptLine::Bad;
        }
        if (!HandsetKeyByName(words[1], command.key)) {
            error = "unknown key '" + words[1] + "' (keys: UP DOWN LEFT RIGHT ACTION SOFT1 SOFT2 BACK STAR POUND 0-9)";
            return ScriptLine::Bad;
        }
        if (words.size() == 3) {
            if (!Number(words[2], 1, MOST_PRESSES, number)) {
                error = "key count must be a whole number from 1 to " + std::to_string(MOST_PRESSES) + ", not '" +
                        words[2] + "'";
                return ScriptLine::Bad;
            }
            command.count = static_cast<int>(number);
        }
        command.kind = ScriptCommand::Kind::Key;
    } else if (verb == "tap") {
        if (words.size() < 3 || words.size() > 4) {
            error = "tap wants a screen point and an optional hold in milliseconds: tap X Y [MS]";
            return ScriptLine::Bad;
        }
        if (!ScreenPoint(words[1], words[2], command.x0, command.y0, error)) {
            return ScriptLine::Bad;
        }
        if (words.size() == 4) {
            if (!Number(words[3], 0, LONGEST_WAIT_MS, number)) {
                error = "tap hold must be milliseconds, a whole number from 0 to " + std::to_string(LONGEST_WAIT_MS) +
                        ", not '" + words[3] + "'";
                return ScriptLine::Bad;
            }
            command.ms = static_cast<uint32_t>(number);
        }
        command.kind = ScriptCommand::Kind::Tap;
    } else if (verb == "drag") {
        if (words.size() != 5) {
            error = "drag wants two screen points: drag X0 Y0 X1 Y1";
            return ScriptLine::Bad;
        }
        // The second point is read only if the first is good, so error names the first fault.
        // Equal points pass: the host then sends a press and a release with no move between.
        if (!ScreenPoint(words[1], words[2], command.x0, command.y0, error) ||
            !ScreenPoint(words[3], words[4], command.x1, command.y1, error)) {
            return ScriptLine::Bad;
        }
        command.kind = ScriptCommand::Kind::Drag;
    } else if (verb == "wait") {
        if (words.size() != 2 || !Number(words[1], 0, LONGEST_WAIT_MS, number)) {
            error = "wait wants milliseconds, a whole number from 0 to " + std::to_string(LONGEST_WAIT_MS);
            return ScriptLine::Bad;
        }
        command.kind = ScriptCommand::Kind::Wait;
        command.ms = static_cast<uint32_t>(number);
    } else if (verb == "shot") {
        // The name is a single word, so a path with spaces in it is refused as too many words.
        if (words.size() != 2) {
            error = "shot wants one file name";
            return ScriptLine::Bad;
        }
        command.kind = ScriptCommand::Kind::Shot;
        command.file = words[1];
    } else if (verb == "focus") {
        if (words.size() != 2 || (words[1] != "out" && words[1] != "in")) {
            error = "focus wants 'out' or 'in'";
            return ScriptLine::Bad;
        }
        command.kind = words[1] == "out" ? ScriptCommand::Kind::FocusOut : ScriptCommand::Kind::FocusIn;
    } else if (verb == "close") {
        if (words.size() != 1) {
            error = "close takes nothing after it";
            return ScriptLine::Bad;
        }
        command.kind = ScriptCommand::Kind::Close;
    } else {
        error = "unknown command '" + verb + "' (commands: key type tap drag wait shot focus close)";
        return ScriptLine::Bad;
    }
    return ScriptLine::Command;
}
