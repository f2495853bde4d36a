// The GDI objects the platform hands out as handles (bitmaps, DIB sections, and whatever the
// dialogs add): each is owned here until DeleteObject, and a handle is only ever looked up, never
// trusted, so a stale or foreign handle is refused instead of followed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/types.h"

class GdiObject {
public:
    virtual ~GdiObject() = default;
};

// A decoded picture: width x height pixels, 0x00RRGGBB, top row first.
class BitmapObject : public GdiObject {
public:
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The 24-bit rows a bitmap was read into (see ReadBitmapRows).
class DibSection : public GdiObject {
public:
    std::vector<BYTE> rows;
};

class GdiObjects {
public:
    // Takes the object over; its address is its handle.
    HGDIOBJ Add(std::unique_ptr<GdiObject> object);
    GdiObject* Find(HGDIOBJ handle) const;
    template <class T>
    T* FindAs(HGDIOBJ handle) const {
        return dynamic_cast<T*>(Find(handle));
    }
    // False for a handle that is not a live object.
    bool Delete(HGDIOBJ handle);
    size_t Count() const { return objects.size(); }

private:
    std::map<HGDIOBJ, std::unique_ptr<GdiObject>> objects;
};
