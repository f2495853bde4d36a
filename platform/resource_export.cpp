/*
 * Writes each embedded resource as a file of its own into one folder. ExportResources first makes
 * the folder with its parents, then has MayWriteInto look through what is already there, and only
 * then opens files for writing. A refused folder therefore keeps its contents unchanged. The first
 * failure ends the export with a one-line reason in error.
 */
#include "platform/resource_export.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/durable_file.h"

namespace {

bool MakeFolders(const std::string& folder, std::string& error) {
    // Makes the parents first: "a/b/c" is tried as "a", "a/b" and "a/b/c". The search starts at 1
    // so that the leading slash of an absolute path does not give an empty part.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
        struct stat info = {};
        // EEXIST is no failure: something else may have made the folder between stat and mkdir.
        if (stat(part.c_str(), &info) != 0 && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot create the folder " + part + ": " + std::strerror(errno);
            return false;
        }
        // Leaves before the loop steps on, because npos + 1 wraps to 0 and the search would begin
        // again.
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info = {};
    // The loop accepts anything that exists, so a plain file at the folder's name is caught here.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = folder + " is not a folder";
        return false;
    }
    return true;
}

bool IsExportName(std::span<const EmbeddedResource> resources, const std::string& name) {
    for (const EmbeddedResource& resource : resources) {
        if (name == resource.fileName) {
            return true;
        }
    }
    return false;
}

// The export writes into a new or empty folder, or over an earlier export: a folder holding
// nothing but regular files of the export's names. Anything else is somebody's, left alone.
bool MayWriteInto(std::span<const EmbeddedResource> resources, const std::string& folder, std::string& error) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        error = "cannot read the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    std::string stranger;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info = {};
        // lstat does not follow links, so a symbolic link counts as not plain even when it bears
        // an export name and leads to a regular file.
        bool regular = lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
        // Only the first stranger is kept for the message; the name is judged before the kind of
        // file.
        if (stranger.empty() && !IsExportName(resources, name)) {
            stranger = name + " is not one of its files";
        } else if (stranger.empty() && !regular) {
            stranger = name + " is not a plain file";
        }
    }
    closedir(listing);
    if (!stranger.empty()) {
        error = "will not export into " + folder + ": it is neither empty nor an earlier export (" + stranger +
                "); give an empty or new folder";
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
    if (!MayWriteInto(resources, folder, error)) {
        return false;
    }
    for (const EmbeddedResource& resource : resources) {
        std::string path = folder + "/" + resource.fileName;
        int fd = durableFile::Open(path, 'w', false, false, 0666);
        FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
        // When fdopen fails the descriptor still belongs to this function and has to be closed
        // here; otherwise fclose closes it.
        if (fd >= 0 && out == nullptr) {
            close(fd);
        }
        bool written = out != nullptr && std::fwrite(resource.data, 1, resource.size, out) == resource.size;
        // Buffered bytes may reach the disk only in fclose, so a full disk can show up here after
        // fwrite counted every byte. The stream is closed after a short write too.
        if (out != nullptr && std::fclose(out) != 0) {
            written = false;
        }
        if (!written) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            // Files written before this one stay; a later run into the same folder accepts them as
            // an earlier export.
            return false;
        }
    }
    return true;
}
