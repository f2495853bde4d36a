/*
 * Finds embedded resources by kind and number and turns them into bitmaps, icons and strings. A
 * bitmap is decoded anew at each load and becomes an object with its own handle; ReadRows builds a
 * second object from it that owns the converted rows. Icons are cached by number, so their handles
 * repeat, and the string table is parsed once, at the first request for a string.
 */
#include "platform/resource_store.h"

#include <climits>
#include <cstring>

#include "platform/image_codec.h"
#include "platform/utf16.h"

namespace {

// Numbered resource types and the catalogue kind that holds them.
struct TypeKind {
    uintptr_t type;
    const char* kind;
};
const TypeKind TYPE_KINDS[] = {{RT_BITMAP_ID, "bitmap"},  {RT_MENU_ID, "menu"},      {RT_DIALOG_ID, "dialog"},
                               {RT_STRING_ID, "strings"}, {RT_RCDATA_ID, "menubar"}, {RT_GROUP_ICON_ID, "icon"}};

// Resource type names compare as the handset compares them: ASCII letters without case.
bool SameTypeName(LPCWSTR a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b) {
        char16_t x = *a >= u'a' && *a <= u'z' ? static_cast<char16_t>(*a - 32) : *a;
        char16_t y = *b >= 'a' && *b <= 'z' ? static_cast<char16_t>(*b - 32) : static_cast<char16_t>(*b);
        if (x != y) {
            return false;
        }
    }
    // The loop stops at the shorter text, so both must have ended: "WAV" does not match "WAVE".
    return *a == 0 && *b == 0;
}

std::unique_ptr<BitmapObject> DecodeBitmap(const void* data, size_t size) {
    if (data == nullptr) {
        return nullptr;
    }
    ArgbImage image = DecodeBmp(std::span(static_cast<const uint8_t*>(data), size));
    if (image.Empty()) {
        return nullptr;
    }
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->width = image.width;
    bitmap->height = image.height;
    bitmap->pixels = std::move(image.pixels);
    // A bitmap is opaque: what a 32-bit file keeps as alpha is not part of its colours.
    for (uint32_t& pixel : bitmap->pixels) {
        // For example, 0x80FF0000 becomes 0x00FF0000.
        pixel &= 0x00FFFFFF;
    }
    return bitmap;
}

// One quoted string-table text with its escapes undone; false when it is not closed properly.
bool Unquote(std::string_view text, std::string& out) {
    // At least two characters are needed, or a lone quote would serve as both the opening and the
    // closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return false;
    }
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            return false;
        }
        if (c == '\\') {
            // A backslash just before the last quote has escaped it, so the text has no real end.
            if (i + 2 >= text.size()) {
                return false;
            }
            char e = text[++i];
            // Zero marks an unknown escape, which is possible because no accepted escape produces
            // it.
            c = e == 'r' ? '\r' : e == 'n' ? '\n' : e == '"' ? '"' : e == '\\' ? '\\' : '\0';
            if (c == '\0') {
                return false;
            }
        }
        out.push_back(c);
    }
    return true;
}

}  // namespace

// Each entry is a number, blanks and a quoted text on one line: 101 "Yes\nNo" gives string 101
// with a line feed in it. Lines of another shape are skipped without an error, and a repeated
// number takes the later text.
std::map<UINT, std::u16string> ParseStringTable(std::string_view text) {
    std::map<UINT, std::u16string> table;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // Trailing blanks must go, since Unquote expects the closing quote to be the last
        // character.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        size_t digits = 0;
        // Stopping at ten digits keeps the conversion below within range. An eleventh digit then
        // stands where a blank is required, and the line is skipped.
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits < 10) {
            ++digits;
        }
        if (digits == 0 || digits >= line.size() || (line[digits] != ' ' && line[digits] != '\t')) {
            continue;
        }
        unsigned long long number = std::stoull(std::string(line.substr(0, digits)));
        std::string_view rest = line.substr(digits);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
            rest.remove_prefix(1);
        }
        std::string value;
        // Ten digits can exceed a UINT: 5000000000 is read correctly in the wider type and then
        // refused, not wrapped round to another string's number.
        if (number <= UINT_MAX && Unquote(rest, value)) {
            table[static_cast<UINT>(number)] = utf16::FromUtf8Loose(value);
        }
    }
    return table;
}

ResourceStore::ResourceStore(std::span<const EmbeddedResource> entries) : table(entries) {}

const EmbeddedResource* ResourceStore::Find(const char* kind, uint32_t number) const {
    // The first match wins, and kinds are compared exactly, with case.
    for (const EmbeddedResource& entry : table) {
        if (entry.number == number && std::strcmp(entry.kind, kind) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

const EmbeddedResource* ResourceStore::FindByType(LPCWSTR name, LPCWSTR type) const {
    if (name == nullptr || type == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    auto number = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
    // The one type known by name is WAVE; numbered types go through the table.
    if (!IS_INTRESOURCE(type)) {
        return SameTypeName(type, "WAVE") ? Find("wave", number) : nullptr;
    }
    for (const TypeKind& entry : TYPE_KINDS) {
        if (entry.type == reinterpret_cast<uintptr_t>(type)) {
            return Find(entry.kind, number);
        }
    }
    return nullptr;
}

bool ResourceStore::Owns(const void* entry) const {
    // Compares addresses without reading through the given one, so a foreign pointer is simply not
    // found.
    for (const EmbeddedResource& own : table) {
        if (&own == entry) {
            return true;
        }
    }
    return false;
}

HBITMAP ResourceStore::LoadBitmap(uint32_t number) {
    const EmbeddedResource* entry = Find("bitmap", number);
    return entry != nullptr ? BitmapFromFileData(entry->data, entry->size) : nullptr;
}

HBITMAP ResourceStore::BitmapFromFileData(const void* data, size_t size) {
    std::unique_ptr<BitmapObject> bitmap = DecodeBitmap(data, size);
    if (!bitmap) {
        return nullptr;
    }
    return static_cast<HBITMAP>(objects.Add(std::move(bitmap)));
}

// The rows as a 24-bit bottom-up DIB section holds them: the last row in memory is the picture's
// top row, and each row is padded to a multiple of 4 pixels (a multiple of 12 bytes).
BitmapRows ResourceStore::ReadRows(HBITMAP handle) {
    BitmapRows result = {nullptr, 0, 0, nullptr};
    auto* bitmap = objects.FindAs<BitmapObject>(handle);
    if (bitmap == nullptr || bitmap->width < 1 || bitmap->height < 1) {
        return result;
    }
    // Rounds the width up to 4 pixels of 3 bytes each: a width of 5 becomes 8 pixels, or 24 bytes.
    size_t stride = static_cast<size_t>((bitmap->width + 3) / 4) * 4 * 3;
    auto section = std::make_unique<DibSection>();
    // Filling with zeros also gives the padding pixels a defined value.
    section->rows.assign(stride * bitmap->height, 0);
    for (int y = 0; y < bitmap->height; ++y) {
        // Turns the picture over: with 10 rows, y = 0 goes to row 9 in memory and y = 9 to row 0.
        BYTE* row = section->rows.data() + stride * (bitmap->height - 1 - y);
        for (int x = 0; x < bitmap->width; ++x) {
            uint32_t rgb = bitmap->pixels[static_cast<size_t>(y) * bitmap->width + x];
            // A pixel is 0x00RRGGBB, so taking the lowest byte first gives blue, green, red.
            row[3 * x] = static_cast<BYTE>(rgb);
            row[3 * x + 1] = static_cast<BYTE>(rgb >> 8);
            row[3 * x + 2] = static_cast<BYTE>(rgb >> 16);
        }
    }
    // Taken before ownership moves on. Moving the unique_ptr does not move the DibSection, so the
    // address holds for as long as that object lives.
    result.rows = section->rows.data();
    result.width = bitmap->width;
    result.height = bitmap->height;
    result.section = objects.Add(std::move(section));
    return result;
}

HICON ResourceStore::LoadIcon(uint32_t number) {
    auto found = icons.find(number);
    if (found == icons.end()) {
        const EmbeddedResource* entry = Find("icon", number);
        if (entry == nullptr) {
            return nullptr;
        }
        // The handle is the record's own address. Each record has its own allocation, so the
        // address stays the same while others are added.
        found = icons.emplace(number, std::make_unique<IconRecord>(IconRecord{entry})).first;
    }
    return reinterpret_cast<HICON>(found->second.get());
}

const EmbeddedResource* ResourceStore::IconResource(HICON icon) const {
    // Searching by address instead of casting the handle back means an unknown handle gives null.
    for (const auto& [number, record] : icons) {
        if (reinterpret_cast<HICON>(record.get()) == icon) {
            return record->resource;
        }
    }
    return nullptr;
}

const std::u16string* ResourceStore::String(UINT id) {
    if (!stringsRead) {
        // Set before the lookup, so a catalogue without a string table is not searched again for
        // every string.
        stringsRead = true;
        const EmbeddedResource* entry = Find("strings", 0);
        if (entry != nullptr) {
            strings = ParseStringTable(std::string_view(reinterpret_cast<const char*>(entry->data), entry->size));
        }
    }
    auto found = strings.find(id);
    // Points into the store's own table, so the caller must not free it; null tells a missing
    // string from an empty one.
    return found != strings.end() ? &found->second : nullptr;
}
