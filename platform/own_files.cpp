/*
 * Reads, replaces and sets aside single files directly in the home folder. Each call first has
 * PathOf turn the plain name into a path through the platform in force, and gives its failure
 * answer without touching the disk when that is refused. The disk work is left to durableFile, and
 * failures are told from errno, by NoteSaveFailure or on standard error.
 */
#include "platform/own_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/durable_file.h"
#include "platform/platform.h"
#include "platform/save_notice.h"
#include "platform/trace.h"

namespace {

// The real path of a plain name in the home folder; false for anything that could reach
// elsewhere, or without a platform.
bool PathOf(const char* name, std::string& path) {
    Platform* platform = Platform::CurrentOrNull();
    // With every slash refused, "." and ".." are the only names left that would mean a folder:
    // ".." would give the home folder's parent.
    if (platform == nullptr || name == nullptr || *name == 0 || std::strchr(name, '/') != nullptr ||
        std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        return false;
    }
    path = platform->Config().home + "/" + name;
    return true;
}

}  // namespace

OwnFileRead ReadOwnFile(const char* name, size_t most, std::string& text) {
    text.clear();
    std::string path;
    if (!PathOf(name, path)) {
        return OwnFileRead::Unusable;
    }
    switch (durableFile::ReadWhole(path, most, text)) {
        case durableFile::ReadResult::Read:
            return OwnFileRead::Read;
        case durableFile::ReadResult::Missing:
            return OwnFileRead::Missing;
        case durableFile::ReadResult::Failed:
            // What this run would write there is lost: said as every failed save is.
            text.clear();
            NoteSaveFailure(path, errno);
            return OwnFileRead::Unreadable;
        default:
            // Emptied again so that the caller gets text only together with Read.
            text.clear();
            return OwnFileRead::Unusable;
    }
}

bool SetOwnFileAside(const char* name) {
    std::string path;
    if (!PathOf(name, path)) {
        return false;
    }
    std::string aside;
    if (!durableFile::SetAside(path, aside)) {
        std::fprintf(stderr, "colvanta: %s is damaged and cannot be kept aside: %s; it is left as it is\n", name,
                     std::strerror(errno));
        return false;
    }
    // Success with an empty new path is possible too: nothing is announced then, and the answer is
    // still true.
    if (!aside.empty()) {
        // Only the last part of the path is shown: "/h/stats.bad-1" gives "stats.bad-1".
        const std::string kept = aside.substr(aside.rfind('/') + 1);
        std::fprintf(stderr, "colvanta: %s could not be read; it is kept as %s\n", name, kept.c_str());
        Platform::Current().GetTrace().Line("set aside %s %s", name, kept.c_str());
    }
    std::fflush(stderr);
    return true;
}

bool ReplaceOwnFile(const char* name, const std::string& bytes) {
    std::string path;
    if (!PathOf(name, path)) {
        return false;
    }
    // Mode 0600 keeps the file readable and writable by its owner alone.
    if (durableFile::Replace(path, bytes, 0600)) {
        return true;
    }
    NoteSaveFailure(path, errno);
    return false;
}
