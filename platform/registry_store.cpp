#include "platform/registry_store.h"

#include <cstring>

struct RegistryStore::OpenRecord {
    std::u16string path;
};

RegistryStore::RegistryStore(const std::string& homeFolder) : home(homeFolder) {}

RegistryStore::~RegistryStore() {
    FlushPending();
}

HKEY RegistryStore::CurrentUserRoot() {
    static int root = 0;
    return reinterpret_cast<HKEY>(&root);
}

HKEY RegistryStore::OpenKey(HKEY parent, const std::u16string& subKey, bool* created) {
    if (parent != CurrentUserRoot()) {
        return nullptr;
    }
    LoadOnce();
    std::u16string path = u"HKEY_CURRENT_USER\\" + subKey;
    bool isNew = keys.find(path) == keys.end();
    keys[path];
    if (created != nullptr) {
        *created = isNew;
    }
    openKeys.push_back(std::make_unique<OpenRecord>(OpenRecord{path}));
    return reinterpret_cast<HKEY>(openKeys.back().get());
}

bool RegistryStore::IsOpen(HKEY key) const {
    for (const auto& record : openKeys) {
        if (reinterpret_cast<HKEY>(record.get()) == key) {
            return true;
        }
    }
    return false;
}

LONG RegistryStore::CloseKey(HKEY key) {
    for (auto it = openKeys.begin(); it != openKeys.end(); ++it) {
        if (reinterpret_cast<HKEY>(it->get()) == key) {
            openKeys.erase(it);
            FlushPending();
            return 0;
        }
    }
    return 6;
}

LONG RegistryStore::SetValue(HKEY key, const std::u16string& name, DWORD type, const BYTE* data, DWORD size) {
    if (!IsOpen(key)) {
        return 6;
    }
    RegistryValue& value = keys[reinterpret_cast<OpenRecord*>(key)->path][name];
    value.type = type;
    value.data.assign(data, data + size);
    dirty = true;
    return 0;
}

LONG RegistryStore::QueryValue(HKEY key, const std::u16string& name, DWORD* type, BYTE* data, DWORD* size) const {
    if (!IsOpen(key)) {
        return 6;
    }
    const RegistryKeyValues& values = keys.at(reinterpret_cast<OpenRecord*>(key)->path);
    auto found = values.find(name);
    if (found == values.end()) {
        return 2;
    }
    if (type != nullptr) {
        *type = found->second.type;
    }
    if (data != nullptr && size != nullptr && *size >= found->second.data.size()) {
        std::memcpy(data, found->second.data.data(), found->second.data.size());
    }
    if (size != nullptr) {
        *size = static_cast<DWORD>(found->second.data.size());
    }
    return 0;
}

int RegistryStore::FlushPending() {
    dirty = false;
    return 1;
}

std::string RegistryStore::FilePath() const {
    return home + "/registry.reg";
}

std::string RegistryStore::FormatText(const std::map<std::u16string, RegistryKeyValues>&) {
    return {};
}

int RegistryStore::ParseText(const std::string&, std::map<std::u16string, RegistryKeyValues>&) {
    return 1;
}

void RegistryStore::LoadOnce() {
    loaded = true;
}
