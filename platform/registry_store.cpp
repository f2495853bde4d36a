/*
 * Keeps typed values under key paths in memory and mirrors them in one text file of section lines
 * and name=value lines. The first valid OpenKey loads the file; after that a handle leads to a
 * path and the path to the values that SetValue and QueryValue work on. Changes only raise the
 * dirty flag, and a flush, run by CloseKey, the destructor or a direct call, formats the whole
 * state and replaces the file. Formatter and parser are a pair, so names, paths and sizes are
 * checked before they enter the map. A file that does not parse completely is moved aside before
 * the next save.
 */
#include "platform/registry_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/durable_file.h"
#include "platform/registry.h"
#include "platform/utf16.h"

namespace {

const char HEADER[] = "Windows Registry Editor Version 5.00";
const char16_t ROOT_NAME[] = u"HKEY_CURRENT_USER";

// Folds only the 26 ASCII letters: u'a' (97) becomes u'A' (65), while any other letter is compared
// by its exact code unit.
char16_t FoldAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

// Key paths are found regardless of ASCII case, as the handset's registry does.
bool SamePath(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Text that can stand in a quoted name or a section line: well-formed, no control characters.
bool Printable(const char16_t* units, size_t count) {
    // A line break inside a name or path would split its record in two, since the file is read
    // line by line. Tabs are refused by the same test; a space (0x20) passes.
    for (size_t i = 0; i < count; ++i) {
        if (units[i] < 0x20 || units[i] == 0x7F) {
            return false;
        }
    }
    return utf16::IsWellFormed(units, count);
}

// Escaping byte by byte after the UTF-8 conversion works because the bytes of a multi-byte
// character are all 0x80 or above and cannot be mistaken for a quote or a backslash. ParseQuoted
// undoes exactly these two escapes.
std::string Quote(const std::u16string& text) {
    std::string out = "\"";
    for (char c : utf16::ToUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

// The string form holds a REG_SZ only when the text reads back to the very same bytes.
bool FitsStringForm(const RegistryValue& value, std::u16string& text) {
    // An odd byte count cannot be whole UTF-16 units. A text stored with its terminating zero also
    // fails, in Printable, so the bytes 41 00 00 00 are written as hex(1):41,00,00,00 and keep
    // their terminator.
    if (value.type != REG_SZ || value.data.size() % 2 != 0) {
        return false;
    }
    text.resize(value.data.size() / 2);
    if (!value.data.empty()) {
        std::memcpy(text.data(), value.data.data(), value.data.size());
    }
    return Printable(text.data(), text.size());
}

// Writes the highest digit first and keeps leading zeros: with 8 digits the first shift is 28,
// with 2 it is 4. ParseData depends on this fixed width.
void AppendHex(std::string& out, unsigned value, int digits) {
    static const char hexDigits[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += hexDigits[(value >> shift) & 0xF];
    }
}

std::string FormatValue(const RegistryValue& value) {
    std::string out;
    std::u16string text;
    // A REG_DWORD whose data is not 4 bytes long falls through to the hex form, which keeps its
    // odd length. The number is copied in the machine's byte order here and copied back the same
    // way in ParseData, so the bytes survive the trip.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number = 0;
        std::memcpy(&number, value.data.data(), 4);
        out = "dword:";
        AppendHex(out, number, 8);
    } else if (FitsStringForm(value, text)) {
        out = Quote(text);
    } else {
        // The type number is written in hex, as registry files do ("hex(b):" is type 11).
        char type[16];
        // The longest prefix, "hex(ffffffff):", is 14 characters and a terminator, which fits the
        // 16-byte buffer.
        std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(value.type));
        out = type;
        for (size_t i = 0; i < value.data.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            AppendHex(out, value.data[i], 2);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads a quoted text starting at line[at] == '"'; `at` ends just after the closing quote.
bool ParseQuoted(const std::string& line, size_t& at, std::u16string& text) {
    if (at >= line.size() || line[at] != '"') {
        return false;
    }
    std::string bytes;
    // A backslash makes the next byte literal, so an escaped quote does not end the text. A line
    // that runs out before a closing quote drops out of the loop and is refused.
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            // The bytes are decoded together once the text is complete, because one character can
            // span several of them. The Printable test holds names from the file to the same rule
            // as names given to SetValue.
            return utf16::FromUtf8Strict(bytes, text) && Printable(text.data(), text.size());
        }
        if (c == '\\') {
            ++at;
            // Only the two escapes that Quote writes are accepted; anything else after a
            // backslash, such as \n, makes the line unreadable.
            if (at >= line.size() || (line[at] != '"' && line[at] != '\\')) {
                return false;
            }
            c = line[at];
        }
        bytes += c;
    }
    return false;
}

// On false, `value` may already be partly filled, so a caller must use it only on true, as
// ParseText does.
bool ParseData(const std::string& line, size_t at, RegistryValue& value) {
    std::string rest = line.substr(at);
    if (rest.rfind("dword:", 0) == 0) {
        // Six characters of prefix and exactly eight digits make 14, so the shifts below cannot
        // overflow 32 bits. "dword:0000001f" gives 31.
        if (rest.size() != 14) {
            return false;
        }
        uint32_t number = 0;
        for (size_t i = 6; i < 14; ++i) {
            int digit = HexDigit(rest[i]);
            if (digit < 0) {
                return false;
            }
            number = (number << 4) | static_cast<uint32_t>(digit);
        }
        value.type = REG_DWORD;
        value.data.resize(4);
        std::memcpy(value.data.data(), &number, 4);
        return true;
    }
    if (!rest.empty() && rest[0] == '"') {
        std::u16string text;
        size_t end = 0;
        // The closing quote must be the last character of the line; text after it makes the whole
        // value invalid.
        if (!ParseQuoted(rest, end, text) || end != rest.size()) {
            return false;
        }
        value.type = REG_SZ;
        value.data.resize(text.size() * 2);
        if (!text.empty()) {
            std::memcpy(value.data.data(), text.data(), value.data.size());
        }
        return true;
    }
    size_t bytesAt = 0;
    if (rest.rfind("hex:", 0) == 0) {
        value.type = REG_BINARY;
        bytesAt = 4;
    } else if (rest.rfind("hex(", 0) == 0) {
        size_t close = rest.find("):", 4);
        // There must be one to eight type digits between the brackets. For "hex(b):" the bracket
        // is at 5, the type becomes 11 and the bytes start at 7.
        if (close == std::string::npos || close == 4 || close > 12) {
            return false;
        }
        uint32_t type = 0;
        for (size_t i = 4; i < close; ++i) {
            int digit = HexDigit(rest[i]);
            if (digit < 0) {
                return false;
            }
            type = (type << 4) | static_cast<uint32_t>(digit);
        }
        value.type = type;
        bytesAt = close + 2;
    } else {
        return false;
    }
    value.data.clear();
    // Reads pairs of digits with a single comma between them: "0a,ff" gives the bytes 10 and 255.
    // An empty list is a valid value of no bytes, while a trailing comma is refused.
    for (size_t i = bytesAt; i < rest.size();) {
        if (i + 2 > rest.size() || HexDigit(rest[i]) < 0 || HexDigit(rest[i + 1]) < 0) {
            return false;
        }
        value.data.push_back(static_cast<BYTE>(HexDigit(rest[i]) * 16 + HexDigit(rest[i + 1])));
        i += 2;
        if (i < rest.size()) {
            if (rest[i] != ',' || i + 1 == rest.size()) {
                return false;
            }
            ++i;
        }
    }
    return value.data.size() <= REGISTRY_MAX_DATA;
}

bool ParseValueLine(const std::string& line, std::u16string& name, RegistryValue& value) {
    size_t at = 0;
    // The bare @ stands for the value with the empty name. Setting `at` to 1 leaves the equals
    // sign for the check that both forms share.
    if (line.rfind("@=", 0) == 0) {
        name.clear();
        at = 1;
    } else if (!ParseQuoted(line, at, name) || name.size() > REGISTRY_MAX_NAME) {
        return false;
    }
    if (at >= line.size() || line[at] != '=') {
        return false;
    }
    return ParseData(line, at + 1, value);
}

bool ParseSectionLine(const std::string& line, std::u16string& path) {
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') {
        return false;
    }
    // The closing bracket is taken from the end of the line, so a path may contain one itself:
    // "[a]b]" names the key "a]b".
    return utf16::FromUtf8Strict(line.substr(1, line.size() - 2), path) && Printable(path.data(), path.size()) &&
           path.size() <= REGISTRY_MAX_KEY_PATH;
}

// Splits a sub key into its parts; false for an empty part or one that could not be written.
bool ValidSubKey(const std::u16string& subKey) {
    // An empty sub key means the parent itself, which gives the caller another handle to it.
    if (subKey.empty()) {
        return true;
    }
    size_t start = 0;
    // The loop runs once more when `start` equals the size, which is how a trailing backslash is
    // caught. For "a\" the second round starts and ends at 2, an empty part, and the path is
    // refused.
    while (start <= subKey.size()) {
        size_t end = subKey.find(u'\\', start);
        if (end == std::u16string::npos) {
            end = subKey.size();
        }
        if (end == start || end - start > REGISTRY_MAX_NAME || !Printable(subKey.data() + start, end - start)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

RegistryStore::RegistryStore(const std::string& homeFolder) : home(homeFolder) {}

// A key still open here has not gone through CloseKey, so this flush may be the first to write its
// values.
RegistryStore::~RegistryStore() {
    FlushPending();
}

HKEY RegistryStore::CurrentUserRoot() {
    // The root is a fixed number and not an entry in `openKeys`, so IsOpen is false for it and
    // values need a handle from OpenKey. It is odd while issued handles are multiples of 4, so the
    // two cannot collide.
    return reinterpret_cast<HKEY>(REGISTRY_CURRENT_USER_ROOT);
}

std::string RegistryStore::FilePath() const {
    // With no home folder the file is looked for in the current directory.
    return home.empty() ? "registry.reg" : home + "/registry.reg";
}

LONG RegistryStore::OpenKey(HKEY parent, const std::u16string& subKey, HKEY* result, bool* created) {
    // Cleared before any check, so a failed call leaves the caller with a null handle and not an
    // old one.
    if (result != nullptr) {
        *result = nullptr;
    }
    std::u16string path;
    if (parent == CurrentUserRoot()) {
        path = ROOT_NAME;
    } else if (IsOpen(parent)) {
        path = openKeys.at(reinterpret_cast<uintptr_t>(parent));
    } else {
        return ERROR_INVALID_HANDLE;
    }
    if (result == nullptr || !ValidSubKey(subKey)) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!subKey.empty()) {
        path += u'\\';
        path += subKey;
    }
    // The limit covers the whole path. Directly under the root, the 17 units of its name and one
    // backslash leave 1006 units for the sub key.
    if (path.size() > REGISTRY_MAX_KEY_PATH) {
        return ERROR_INVALID_PARAMETER;
    }
    // Loading comes after the argument checks, so a refused call does not touch the disk, and
    // before the search, since a key stored in the file would otherwise seem new.
    LoadOnce();
    bool isNew = true;
    // The map is ordered by exact code units, so a lookup that ignores case has to walk the keys.
    for (const auto& entry : keys) {
        if (SamePath(entry.first, path)) {
            path = entry.first;  // the spelling already stored
            isNew = false;
            break;
        }
    }
    if (isNew) {
        // Indexing is enough to insert an empty key. Just the full path is added: creating A\B
        // makes no separate entry for A.
        keys[path];
        dirty = true;  // a created key is kept even before it holds a value
    }
    if (created != nullptr) {
        *created = isNew;
    }
    // Every open gets its own handle, even for a path already open; such handles share one set of
    // values and are closed separately.
    uintptr_t handle = nextHandle;
    nextHandle += 4;
    openKeys[handle] = path;
    *result = reinterpret_cast<HKEY>(handle);
    return ERROR_SUCCESS;
}

bool RegistryStore::IsOpen(HKEY key) const {
    return openKeys.count(reinterpret_cast<uintptr_t>(key)) != 0;
}

LONG RegistryStore::CloseKey(HKEY key) {
    if (!IsOpen(key)) {
        return ERROR_INVALID_HANDLE;
    }
    // Drops just the handle; the key and its values stay in `keys`. The flush that follows covers
    // the whole store, and its outcome shows in Dirty() and not in the value returned here.
    openKeys.erase(reinterpret_cast<uintptr_t>(key));
    FlushPending();
    return ERROR_SUCCESS;
}

const RegistryKeyValues* RegistryStore::ValuesOf(HKEY key) const {
    auto open = openKeys.find(reinterpret_cast<uintptr_t>(key));
    if (open == openKeys.end()) {
        return nullptr;
    }
    // `at` finds its key because OpenKey puts a path into `keys` before giving out a handle for
    // it, and code that removes keys would have to keep that true.
    return &keys.at(open->second);
}

LONG RegistryStore::SetValue(HKEY key, const std::u16string& name, DWORD type, const BYTE* data, DWORD size) {
    if (ValuesOf(key) == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // A name the file could not hold is refused now rather than lost at the next save.
    if ((data == nullptr && size != 0) || size > REGISTRY_MAX_DATA || name.size() > REGISTRY_MAX_NAME ||
        !Printable(name.data(), name.size())) {
        return ERROR_INVALID_PARAMETER;
    }
    RegistryValue& value = keys[openKeys.at(reinterpret_cast<uintptr_t>(key))][name];
    value.type = type;
    // Null data with size 0 is allowed and stores a value of no bytes.
    value.data.assign(data, data + size);
    dirty = true;
    return ERROR_SUCCESS;
}

LONG RegistryStore::QueryValue(HKEY key, const std::u16string& name, DWORD* type, BYTE* data, DWORD* size) const {
    const RegistryKeyValues* values = ValuesOf(key);
    if (values == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // Without a size there is no telling how much the buffer can hold.
    if (data != nullptr && size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    auto found = values->find(name);
    if (found == values->end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::vector<BYTE>& bytes = found->second.data;
    if (type != nullptr) {
        *type = found->second.type;
    }
    LONG result = ERROR_SUCCESS;
    if (data != nullptr) {
        // The needed size and the type are reported even on failure: asking for a 10-byte value
        // with room for 4 copies nothing, gives ERROR_MORE_DATA and sets the size to 10, so the
        // caller can retry.
        if (*size < bytes.size()) {
            result = ERROR_MORE_DATA;
        } else if (!bytes.empty()) {
            std::memcpy(data, bytes.data(), bytes.size());
        }
    }
    if (size != nullptr) {
        *size = static_cast<DWORD>(bytes.size());
    }
    return result;
}

std::string RegistryStore::FormatText(const RegistryKeys& keys) {
    std::string out = HEADER;
    out += "\n";
    // Walking the sorted maps makes equal states give equal text. A key without values still gets
    // its section line, which is how an empty key survives a restart.
    for (const auto& key : keys) {
        out += "\n[";
        out += utf16::ToUtf8(key.first);
        out += "]\n";
        for (const auto& value : key.second) {
            // A value really named "@" is written in quotes, so it cannot be confused with the
            // unnamed one.
            out += value.first.empty() ? std::string("@") : Quote(value.first);
            out += '=';
            out += FormatValue(value.second);
            out += '\n';
        }
    }
    return out;
}

int RegistryStore::ParseText(const std::string& text, RegistryKeys& keys) {
    keys.clear();
    bool clean = true;
    bool headerSeen = false;
    RegistryKeyValues* section = nullptr;
    size_t at = 0;
    // A byte order mark from an editor is allowed before the header.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        at = 3;
    }
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        bool ended = end != std::string::npos;
        if (!ended) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!ended) {
            clean = false;  // the last line of a whole file has its line end: this one was cut
        }
        // Lines ending in CR LF are read like those ending in LF alone.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        // An unusable line is skipped and the rest still read. The largest value fits the limit:
        // 65536 bytes take 196607 characters in hex, well below 262144 even with name and prefix.
        if (line.size() > REGISTRY_MAX_LINE || line.find('\0') != std::string::npos) {
            clean = false;
            continue;
        }
        // Just the first usable line is tested. When it is not the header it is parsed like any
        // other line, so a file that begins with a section still gives up its contents, though the
        // result is 0.
        if (!headerSeen) {
            headerSeen = true;
            if (line == HEADER) {
                continue;
            }
            clean = false;
        }
        std::u16string path;
        std::u16string name;
        RegistryValue value;
        if (line[0] == '[') {
            if (ParseSectionLine(line, path)) {
                // Sections differing only in case are one key, as they are when opened.
                section = nullptr;
                // The pointer kept in `section` stays valid while later sections are added,
                // because inserting into a std::map does not move its other entries.
                for (auto& entry : keys) {
                    if (SamePath(entry.first, path)) {
                        section = &entry.second;
                    }
                }
                if (section == nullptr) {
                    section = &keys[path];
                }
            } else {
                section = nullptr;  // the values of a section that cannot be named have no home
                clean = false;
            }
        } else if (section != nullptr && ParseValueLine(line, name, value)) {
            (*section)[name] = value;
        } else {
            // Values before the first section, or below one that could not be read, end up here
            // too.
            clean = false;
        }
    }
    // An empty text has no header and so counts as damaged, not as an empty registry.
    return (clean && headerSeen) ? 1 : 0;
}

void RegistryStore::LoadOnce() {
    if (loaded) {
        return;
    }
    // Set before reading, so the file is tried once per store whatever the outcome; a second load
    // would overwrite values set since.
    loaded = true;
    std::string text;
    durableFile::ReadResult read = durableFile::ReadWhole(FilePath(), REGISTRY_MAX_FILE, text);
    if (read == durableFile::ReadResult::Missing) {
        return;  // the first start: an empty registry
    }
    if (read == durableFile::ReadResult::Read && ParseText(text, keys) == 1) {
        return;
    }
    if (read != durableFile::ReadResult::Read) {
        keys.clear();  // unreadable, too large, or not a file at all (a FIFO, a folder)
    }
    // Start with what could be read, keep the damaged file for whoever wants to look at it, and
    // write a clean one at the next flush.
    setAsidePending = true;
    // The result can be ignored: on failure the pending flag stays up and FlushPending tries again
    // before it writes.
    SetAside();
    dirty = true;
}

bool RegistryStore::SetAside() {
    std::string aside;
    if (!durableFile::SetAside(FilePath(), aside)) {
        return false;
    }
    if (!aside.empty()) {
        setAsidePath = aside;
    }
    setAsidePending = false;
    return true;
}

bool RegistryStore::WriteFile(const std::string& text) {
    // A leftover of an interrupted save is removed and the new file made afresh: a link planted
    // at the temporary name is never followed.
    return durableFile::Replace(FilePath(), text, 0600);
}

int RegistryStore::FlushPending() {
    // A store that was never changed writes nothing, so no file appears just because one was
    // created.
    if (!dirty) {
        return 1;
    }
    // Never write over a damaged file that could not be kept aside yet.
    if ((setAsidePending && !SetAside()) || !WriteFile(FormatText(keys))) {
        // Taken right after the failure, before another library call can change errno. The dirty
        // flag stays set, which is what makes the next flush try again.
        lastError = errno;
        return 0;
    }
    dirty = false;
    return 1;
}
