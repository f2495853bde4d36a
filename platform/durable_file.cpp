/*
 * Stored files are read whole, and replaced by way of a temporary file beside them. Replace drives
 * the writing: Open creates the temporary file, WriteAll fills it, SetAside moves the old file
 * away if asked, and RenameDurably puts the new one in place. Reading goes through OpenRegular,
 * which Open shares for its reading and appending modes. Nothing is remembered between calls; the
 * reason for a failure travels in errno, so clean-up calls must not be allowed to overwrite it.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace durableFile {

namespace {

constexpr int MOST_SET_ASIDE = 100000;

// write may take only part of the bytes, so the loop resumes at `done` until all are accepted;
// empty `bytes` succeeds without a write.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the caller to report.
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Opened without blocking and without following a link, then kept only when it is a regular
// file; blocking again after. A link at the name (ELOOP) counts as not a file: whoever may write
// the folder could point it at a file only the player may read.
int OpenRegular(const std::string& path, int flags, mode_t mode) {
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == ELOOP) {
            errno = EINVAL;
        }
        return -1;
    }
    // Zeroed so that the S_ISDIR test below reads a defined mode even when fstat fails.
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        int why = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = why;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

ReadResult ReadWhole(const std::string& path, size_t most, std::string& text) {
    text.clear();
    int fd = OpenRegular(path, O_RDONLY, 0);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadResult::Missing;
        }
        return (errno == EISDIR || errno == EINVAL) ? ReadResult::NotRegular : ReadResult::Failed;
    }
    ReadResult result = ReadResult::Read;
    for (;;) {
        char buffer[65536];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            result = n == 0 ? ReadResult::Read : ReadResult::Failed;
            break;
        }
        // Checked before appending, so `text` never grows past `most`. With `most` 100000, two
        // full reads of 65536 would make 131072, giving TooLarge; exactly 100000 bytes are
        // accepted.
        if (text.size() + static_cast<size_t>(n) > most) {
            result = ReadResult::TooLarge;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    int why = errno;
    close(fd);
    errno = why;
    if (result != ReadResult::Read) {
        text.clear();
    }
    return result;
}

int Open(const std::string& path, char kind, bool update, bool exclusive, mode_t mode) {
    int access = update ? O_RDWR : (kind == 'r' ? O_RDONLY : O_WRONLY);
    if (kind == 'r') {
        return OpenRegular(path, access, 0);
    }
    if (kind == 'a') {
        return OpenRegular(path, access | O_CREAT | O_APPEND, mode);
    }
    // An exclusive open skips the unlink, so a name already taken makes the open below fail with
    // EEXIST.
    if (!exclusive && unlink(path.c_str()) != 0 && errno != ENOENT) {
        return -1;  // a folder at the name, or a folder that refuses changes
    }
    return open(path.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool RenameDurably(const std::string& temporary, const std::string& path) {
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        return false;
    }
    int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool Replace(const std::string& path, const std::string& bytes, mode_t mode, bool keepOld) {
    std::string temporary = path + ".tmp";
    int fd = Open(temporary, 'w', false, false, mode);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    int why = errno;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write.
    ok = close(fd) == 0 && ok;
    std::string aside;
    if (ok && (!keepOld || SetAside(path, aside)) && RenameDurably(temporary, path)) {
        return true;
    }
    // If `ok` still holds, SetAside or RenameDurably failed, and their errno must be saved before
    // unlink can change it.
    why = ok ? errno : why;
    unlink(temporary.c_str());
    errno = why;
    return false;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two errors lead to the fallback; others, such as EEXIST and ENOENT, go back to
    // the caller, and SetAside depends on telling them apart.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without that rename: a hard link cannot replace anything either.
    if (link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    // The old name goes only after the link exists, so the file is never without a name.
    unlink(from.c_str());
    return true;
}

bool SetAside(const std::string& path, std::string& aside) {
    aside.clear();
    // With .bad-1 and .bad-2 taken, two EEXIST answers lead to .bad-3.
    for (int n = 1; n < MOST_SET_ASIDE; ++n) {
        std::string name = path + ".bad-" + std::to_string(n);
        if (RenameNoReplace(path, name)) {
            aside = name;
            return true;
        }
        if (errno == ENOENT) {
            return true;  // it is gone already: nothing left to protect
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// "/a/b" gives "/a", and "/a" gives "/" rather than an empty string.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace durableFile
