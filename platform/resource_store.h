// The program's resources (bitmaps, icons, sounds, dialog templates, menu bars, the string table)
// served from a table of files, by kind and number, and the GDI objects made from them.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/embedded_resources.h"
#include "platform/gdi_objects.h"
#include "platform/resource.h"
#include "platform/types.h"

class ResourceStore {
public:
    explicit ResourceStore(std::span<const EmbeddedResource> table);
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    std::span<const EmbeddedResource> All() const { return table; }
    // The entry of that kind ("bitmap", "wave", ...) and number, or null.
    const EmbeddedResource* Find(const char* kind, uint32_t number) const;
    // FindResourceW: a numbered name and a numbered type (RT_BITMAP ...) or the named type "WAVE".
    const EmbeddedResource* FindByType(LPCWSTR name, LPCWSTR type) const;
    // Whether the pointer is one of this table's entries (handles are checked, not trusted).
    bool Owns(const void* entry) const;

    // A new bitmap object decoded from the bitmap resource, or null when missing or undecodable.
    HBITMAP LoadBitmap(uint32_t number);
    // The same from the bytes of a BMP file, for pictures that are not compiled in (tests).
    HBITMAP BitmapFromFileData(const void* data, size_t size);
    BitmapRows ReadRows(HBITMAP bitmap);

    // One handle per icon resource, the same at every call; null when missing.
    HICON LoadIcon(uint32_t number);
    // The icon file an icon handle stands for, or null.
    const EmbeddedResource* IconResource(HICON icon) const;

    // The string of that number from the string table, or null.
    const std::u16string* String(UINT id);

    GdiObjects& Objects() { return objects; }

private:
    struct IconRecord {
        const EmbeddedResource* resource;
    };

    std::span<const EmbeddedResource> table;
    GdiObjects objects;
    std::map<uint32_t, std::unique_ptr<IconRecord>> icons;
    bool stringsRead = false;
    std::map<UINT, std::u16string> strings;
};

// Parses the string table's text: `number "text"` a line, with \r \n \" \\ escaped; blank lines
// and lines starting with # are skipped. Lines that do not parse are skipped too.
std::map<UINT, std::u16string> ParseStringTable(std::string_view text);
