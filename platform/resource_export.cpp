#include "platform/resource_export.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool MakeFolders(const std::string& folder, std::string& error) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
        struct stat info = {};
        if (stat(part.c_str(), &info) != 0 && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot create the folder " + part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info = {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = folder + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace

bool ExportResources(std::span<const EmbeddedResource> resources, const std::string& folder, std::string& error) {
    if (folder.empty() || !MakeFolders(folder, error)) {
        if (folder.empty()) {
            error = "no folder to export into";
        }
        return false;
    }
    for (const EmbeddedResource& resource : resources) {
        std::string path = folder + "/" + resource.fileName;
        FILE* out = std::fopen(path.c_str(), "wb");
        bool written = out != nullptr && std::fwrite(resource.data, 1, resource.size, out) == resource.size;
        if (out != nullptr && std::fclose(out) != 0) {
            written = false;
        }
        if (!written) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}
