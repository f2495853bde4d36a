/*
 * Opens a shared module only after walking its real folder path from the root down, checking
 * owners and write permissions on the way, and then checks the opened descriptor itself. That
 * descriptor ties the calls together: OpenTrusted returns it, HoldsEverySegment reads the ELF
 * headers through it, and LoadPath turns it into a name for the loader. It therefore has to stay
 * open until loading is done, and closing it is up to the caller.
 */
#include "platform/host/window_module_file.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace windowModuleFile {

namespace {

constexpr mode_t OTHERS_WRITE = S_IWGRP | S_IWOTH;

bool TrustedOwner(const struct stat& status, uid_t trustedOwner) {
    return status.st_uid == 0 || status.st_uid == trustedOwner;
}

// Every folder from the root down to `folder` (a real path, no links in it), the root first.
std::vector<std::string> FoldersDownTo(const std::string& folder) {
    std::vector<std::string> folders = {"/"};
    // For "/usr/lib" this adds "/usr", then finds no further slash and adds the whole path, which
    // ends the loop; for "/" the loop never runs.
    for (size_t slash = folder.find('/', 1); folders.back() != folder; slash = folder.find('/', slash + 1)) {
        folders.push_back(slash == std::string::npos ? folder : folder.substr(0, slash));
    }
    return folders;
}

// A folder others may write into could swap what lies under it; a sticky one lets them add their
// own names only, so it is safe when the entry on the way down is not theirs.
bool FoldersAreSafe(const std::string& folder, const std::string& file, uid_t trustedOwner, std::string& problem) {
    const std::vector<std::string> folders = FoldersDownTo(folder);
    for (size_t i = 0; i < folders.size(); ++i) {
        struct stat status = {};
        // lstat, so a link that has appeared in the resolved path since is refused as no folder.
        if (lstat(folders[i].c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            problem = "cannot look at the folder " + folders[i];
            return false;
        }
        if (!TrustedOwner(status, trustedOwner)) {
            problem = "the folder " + folders[i] + " belongs to another user";
            return false;
        }
        if ((status.st_mode & OTHERS_WRITE) == 0) {
            continue;
        }
        struct stat below = {};
        // Below the last folder comes the module itself. Under a folder of mode 1777, a missing
        // entry or one of another owner fails here.
        const std::string& next = i + 1 < folders.size() ? folders[i + 1] : file;
        if ((status.st_mode & S_ISVTX) == 0 || lstat(next.c_str(), &below) != 0 || !TrustedOwner(below, trustedOwner)) {
            problem = "the folder " + folders[i] + " can be written by other users";
            return false;
        }
    }
    return true;
}

template <typename T>
bool ReadAt(int fd, T& value, off_t at) {
    // A short read counts as failure, so a header running past the end of the file is never used
    // half filled.
    return pread(fd, &value, sizeof value, at) == static_cast<ssize_t>(sizeof value);
}

}  // namespace

int OpenTrusted(const std::string& path, uid_t trustedOwner, std::string& error) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char real[PATH_MAX];
    // Only the folder part is resolved; the last name stays as given, so that O_NOFOLLOW can still
    // refuse a link there. A slash at 0 keeps "/" as the folder instead of an empty string.
    if (slash == std::string::npos || realpath(path.substr(0, slash == 0 ? 1 : slash).c_str(), real) == nullptr) {
        error = "cannot load the window host " + path + ": " + std::strerror(errno);
        return -1;
    }
    const std::string folder = real;
    const std::string file = (folder == "/" ? "" : folder) + "/" + name;
    std::string problem;
    if (!FoldersAreSafe(folder, file, trustedOwner, problem)) {
        error = "will not load the window host " + path + ": " + problem;
        return -1;
    }
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot load the window host " + path + ": " +
                (errno == ELOOP ? std::string("it is a link") : std::string(std::strerror(errno)));
        return -1;
    }
    struct stat status = {};
    // Asked of the descriptor, not the path, so the answers hold for the file that was opened even
    // if its name now leads elsewhere.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = "it is not a file";
    } else if (!TrustedOwner(status, trustedOwner)) {
        problem = "it belongs to another user";
    } else if ((status.st_mode & OTHERS_WRITE) != 0) {
        problem = "it can be written by other users";
    }
    if (!problem.empty()) {
        close(fd);
        error = "will not load the window host " + path + ": " + problem;
        return -1;
    }
    return fd;
}

bool HoldsEverySegment(int fd, std::string& error) {
    struct stat status = {};
    ElfW(Ehdr) header = {};
    if (fstat(fd, &status) != 0 || !ReadAt(fd, header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return true;  // no ELF file: the loader says what it is not
    }
    const auto size = static_cast<uint64_t>(status.st_size);
    // Subtracting avoids a sum that could wrap around: with size 100, offset 90 and length 20, 20
    // exceeds the 10 bytes left.
    const auto fits = [size](uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; };
    // The loop below steps by sizeof(ElfW(Phdr)), so another entry size is refused before any
    // entry is read.
    bool whole = header.e_phentsize == sizeof(ElfW(Phdr)) &&
                 fits(header.e_phoff, static_cast<uint64_t>(header.e_phnum) * sizeof(ElfW(Phdr)));
    for (unsigned i = 0; whole && i < header.e_phnum; ++i) {
        ElfW(Phdr) segment = {};
        whole = ReadAt(fd, segment, static_cast<off_t>(header.e_phoff + i * sizeof segment)) &&
                fits(segment.p_offset, segment.p_filesz);
    }
    if (!whole) {
        error = "it is cut short (" + std::to_string(size) + " bytes, less than its headers name)";
    }
    return whole;
}

std::string LoadPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace windowModuleFile
