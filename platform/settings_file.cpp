/*
 * Settings are held as text in a sorted map between Load, which fills it from the file, and Save,
 * which writes the whole map back. Setters go through Set, which marks the map dirty only on a
 * real change. Getters check the text when asked, so a bad number fails its own lookup and not the
 * load. Two flags steer Save: dirty says there is something to write, setAsidePending that a
 * rejected file still holds the name.
 */
#include "platform/settings_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/durable_file.h"

namespace {

constexpr const char* HEADER = "# Colvanta's settings, one name=value a line\n";

// Neither = nor # can occur in an accepted name, so the first = of a line ends the name.
bool IsName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
            return false;
        }
    }
    return true;
}

bool IsValue(const std::string& value) {
    for (char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
        // cast lets UTF-8 text through.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

// Why a file read as it did is no settings file; empty when it was read.
std::string ReadProblem(durableFile::ReadResult read, int error) {
    switch (read) {
        case durableFile::ReadResult::NotRegular:
            return "it is not a file";
        case durableFile::ReadResult::TooLarge:
            return "it is far too large";
        case durableFile::ReadResult::Failed:
            return std::strerror(error);
        default:
            return {};
    }
}

}  // namespace

SettingsFile::SettingsFile(const std::string& home) : path(home + "/" + FILE_NAME) {}

void SettingsFile::Load(std::string& warning) {
    warning.clear();
    values.clear();
    dirty = false;
    setAsidePending = false;
    std::string text;
    const durableFile::ReadResult read = durableFile::ReadWhole(path, MAX_FILE, text);
    if (read == durableFile::ReadResult::Missing) {
        return;
    }
    // errno is passed on at once, before another call can change it.
    std::string problem = ReadProblem(read, errno);
    if (problem.empty() && Parse(text, values)) {
        return;
    }
    if (problem.empty()) {
        problem = "it is damaged";
    }
    // Parse stores lines as it goes, so a bad third line leaves the first two in values; they are
    // dropped too.
    values.clear();
    std::string aside;
    if (durableFile::SetAside(path, aside)) {
        warning = "the settings file " + path + " cannot be used (" + problem + ")" +
                  (aside.empty() ? std::string() : "; it is kept as " + aside) + "; the defaults are used";
    } else {
        setAsidePending = true;
        warning = "the settings file " + path + " cannot be used (" + problem + ") nor moved aside (" +
                  std::strerror(errno) + "); the defaults are used and nothing is written over it";
    }
}

bool SettingsFile::Parse(const std::string& text, std::map<std::string, std::string>& into) {
    into.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // An editor may have left Windows line ends.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Split at the first =, so a=b=c gives the name a and the value b=c.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            return false;
        }
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        // emplace reports false for a name already there, which rejects the whole text.
        if (!IsName(name) || !IsValue(value) || !into.emplace(name, value).second) {
            return false;
        }
    }
    return true;
}

std::string SettingsFile::Format() const {
    std::string text = HEADER;
    for (const auto& [name, value] : values) {
        text += name + "=" + value + "\n";
    }
    return text;
}

bool SettingsFile::Integer(const std::string& name, int lowest, int highest, int& value) const {
    const auto found = values.find(name);
    if (found == values.end()) {
        return false;
    }
    const std::string& text = found->second;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must use up the whole text: 12x stops at x and is refused, as are an empty value
    // and +5, since from_chars takes no plus sign.
    if (error != std::errc() || end != text.data() + text.size() || number < lowest || number > highest) {
        return false;
    }
    value = number;
    return true;
}

bool SettingsFile::Flag(const std::string& name, bool& value) const {
    int number = 0;
    if (!Integer(name, 0, 1, number)) {
        return false;
    }
    value = number == 1;
    return true;
}

void SettingsFile::SetInteger(const std::string& name, int value) {
    Set(name, std::to_string(value));
}

void SettingsFile::SetFlag(const std::string& name, bool value) {
    Set(name, value ? "1" : "0");
}

void SettingsFile::Set(const std::string& name, const std::string& value) {
    auto [entry, added] = values.emplace(name, value);
    // emplace leaves an existing entry alone, so this still compares with the old value.
    if (added || entry->second != value) {
        entry->second = value;
        dirty = true;
    }
}

bool SettingsFile::Save() {
    if (!dirty) {
        return true;
    }
    // The rejected file must leave the name before Replace takes it. Should Replace then fail,
    // this flag is already cleared and dirty still set, so a later call only repeats the write.
    if (setAsidePending) {
        std::string aside;
        if (!durableFile::SetAside(path, aside)) {
            return false;
        }
        setAsidePending = false;
    }
    if (!durableFile::Replace(path, Format(), 0600)) {
        return false;
    }
    dirty = false;
    return true;
}
