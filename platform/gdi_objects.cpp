/*
 * Keeps handed-out objects in a map keyed by their own address, so lookup and deletion search for
 * the handle's value without dereferencing it.
 */
#include "platform/gdi_objects.h"

#include "platform/gdi.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

HGDIOBJ GdiObjects::Add(std::unique_ptr<GdiObject> object) {
    // Taken before the move, which leaves object null.
    HGDIOBJ handle = object.get();
    objects[handle] = std::move(object);
    return handle;
}

GdiObject* GdiObjects::Find(HGDIOBJ handle) const {
    auto found = objects.find(handle);
    return found != objects.end() ? found->second.get() : nullptr;
}

bool GdiObjects::Delete(HGDIOBJ handle) {
    return objects.erase(handle) == 1;
}

BOOL DeleteObject(HGDIOBJ object) {
    Platform* platform = Platform::CurrentOrNull();
    // Null is refused before the table is asked.
    if (platform == nullptr || object == nullptr) {
        return FALSE;
    }
    return platform->Resources().Objects().Delete(object) ? TRUE : FALSE;
}
