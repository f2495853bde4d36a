// The resource free functions. The program has one module, so every instance handle names it.
#include "platform/resource.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/resource_store.h"

namespace {

// Null without a platform, which lets each function below answer its own failure value instead of
// aborting as Platform::Current() would.
ResourceStore* Store() {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? &platform->Resources() : nullptr;
}

// Takes back the number that MAKEINTRESOURCE put into a pointer. The pointer is never followed,
// and the result means something only after IS_INTRESOURCE has accepted the name.
uint32_t NumberOf(LPCWSTR name) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
}

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE /*instance*/, LPCWSTR name) {
    ResourceStore* store = Store();
    // Null needs its own test, since IS_INTRESOURCE looks only at the high bits and would take it
    // as number 0.
    if (store == nullptr || name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    return store->LoadBitmap(NumberOf(name));
}

HICON LoadIconW(HINSTANCE /*instance*/, LPCWSTR name) {
    ResourceStore* store = Store();
    if (store == nullptr || name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    return store->LoadIcon(NumberOf(name));
}

// Copies at most bufferMax - 1 code units and a terminator; answers the number copied, 0 when the
// string is missing or there is no room.
int LoadStringW(HINSTANCE /*instance*/, UINT id, LPWSTR buffer, int bufferMax) {
    ResourceStore* store = Store();
    if (store == nullptr || buffer == nullptr || bufferMax <= 0) {
        return 0;
    }
    const std::u16string* text = store->String(id);
    if (text == nullptr) {
        // A missing string still leaves the caller a terminated, empty buffer.
        buffer[0] = 0;
        return 0;
    }
    // With bufferMax 5 and a text of 9 units, 4 are copied, the terminator goes to buffer[4] and
    // the answer is 4. The test above keeps bufferMax - 1 from going below zero before the cast.
    size_t count = std::min(text->size(), static_cast<size_t>(bufferMax - 1));
    text->copy(buffer, count);
    buffer[count] = 0;
    return static_cast<int>(count);
}

HRSRC FindResourceW(HINSTANCE /*instance*/, LPCWSTR name, LPCWSTR type) {
    ResourceStore* store = Store();
    if (store == nullptr) {
        return nullptr;
    }
    // The handle is the address of the resource's own record, so there is nothing to free; the
    // const is cast away only to fit the handle type.
    return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(store->FindByType(name, type)));
}

HGLOBAL LoadResource(HINSTANCE /*instance*/, HRSRC resource) {
    ResourceStore* store = Store();
    // Owns must accept the handle before SizeofResource or LockResource follows it as a record.
    if (store == nullptr || !store->Owns(resource)) {
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(resource);
}

DWORD SizeofResource(HINSTANCE /*instance*/, HRSRC resource) {
    ResourceStore* store = Store();
    if (store == nullptr || !store->Owns(resource)) {
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<const EmbeddedResource*>(resource)->size);
}

LPVOID LockResource(HGLOBAL resource) {
    ResourceStore* store = Store();
    if (store == nullptr || !store->Owns(resource)) {
        return nullptr;
    }
    // Points at the resource's own bytes, not a copy, so a caller must only read them.
    return const_cast<unsigned char*>(reinterpret_cast<const EmbeddedResource*>(resource)->data);
}

BitmapRows ReadBitmapRows(HBITMAP bitmap) {
    ResourceStore* store = Store();
    if (store == nullptr) {
        return BitmapRows{nullptr, 0, 0, nullptr};
    }
    return store->ReadRows(bitmap);
}
