// The program's own settings, beside the handset's files in the home folder: what the desktop
// remembers between starts (the window's scale, place and full screen, the speech switch). One
// `name=value` line each, rewritten whole with the durable replace when something changed. A
// file that cannot be read as settings is set aside, every setting takes its default, and that is
// said once, when the file is loaded.
#pragma once

#include <map>
#include <string>

class SettingsFile {
public:
    // The file's name in the home folder.
    static constexpr const char* FILE_NAME = "settings.ini";
    // Far beyond anything written here: a larger file is damage.
    static constexpr size_t MAX_FILE = 16384;

    explicit SettingsFile(const std::string& home);
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Reads the file. Missing: every setting is at its default. Damaged (a line that is no
    // setting, a name given twice, too large, not a regular file, unreadable): every setting is
    // at its default, the file is renamed to `settings.ini.bad-N`, and `warning` says so in one
    // line; otherwise `warning` is empty.
    void Load(std::string& warning);

    // The setting as a whole number within lowest..highest; false (value untouched) when it is
    // not set or is anything else.
    bool Integer(const std::string& name, int lowest, int highest, int& value) const;
    // The setting as a switch ("1" on, "0" off); false (value untouched) when it is neither.
    bool Flag(const std::string& name, bool& value) const;
    void SetInteger(const std::string& name, int value);
    void SetFlag(const std::string& name, bool value);

    // Writes the file when a setting changed since it was read or last written; true when there
    // was nothing to write. A damaged file that could not be set aside is never written over.
    // False with errno on failure (the settings stay to be written by a later call).
    bool Save();

    const std::string& Path() const { return path; }

private:
    void Set(const std::string& name, const std::string& value);
    // The settings of text, false when it is not a settings file as this class writes them.
    static bool Parse(const std::string& text, std::map<std::string, std::string>& into);
    std::string Format() const;

    std::string path;
    std::map<std::string, std::string> values;
    bool dirty = false;
    bool setAsidePending = false;  // the damaged file is still at the name
};
