// The C runtime's files on handset paths, and the program's own path.
//
// Wide text streams hold their characters as UTF-8, except that a lone surrogate (which a
// shifted high-score line can contain) is kept as its own 3-byte form, as WTF-8 does: every
// code unit sequence written with fputws reads back unchanged with fgetws. No line-end
// translation happens in either direction.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/crt.h"
#include "platform/durable_file.h"
#include "platform/home_paths.h"
#include "platform/platform.h"
#include "platform/save_notice.h"
#include "platform/utf16.h"

namespace {

std::string HomeFolder() {
    return Platform::Exists() ? Platform::Current().Config().home : std::string();
}

bool RealPath(LPCWSTR path, std::string& real) {
    if (path == nullptr || *path == 0) {
        return false;
    }
    real = homePaths::RealPathOf(std::u16string(path, wcslen(path)), HomeFolder());
    return true;
}

bool SyncFile(const std::string& path) {
    int fd = durableFile::Open(path, 'r', false, false, 0);
    if (fd < 0) {
        return false;
    }
    bool ok = fsync(fd) == 0;
    int why = errno;
    close(fd);
    errno = why;
    return ok;
}

// A stream on one of the program's files. Its writes and the close after them are watched, so a
// save that fails anywhere (a full disk, a folder that refuses it) is told to the player once.
struct WatchedFile {
    int fd;
    std::string path;
    bool wrote;
};

ssize_t ReadWatched(void* cookie, char* buffer, size_t size) {
    auto* file = static_cast<WatchedFile*>(cookie);
    ssize_t n;
    do {
        n = read(file->fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t WriteWatched(void* cookie, const char* buffer, size_t size) {
    auto* file = static_cast<WatchedFile*>(cookie);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(file->fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            NoteSaveFailure(file->path, n == 0 ? EIO : errno);
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<size_t>(n);
        file->wrote = true;
    }
    return static_cast<ssize_t>(done);
}

int SeekWatched(void* cookie, off64_t* offset, int whence) {
    auto* file = static_cast<WatchedFile*>(cookie);
    off64_t at = lseek64(file->fd, *offset, whence);
    if (at < 0) {
        return -1;
    }
    *offset = at;
    return 0;
}

int CloseWatched(void* cookie) {
    auto* file = static_cast<WatchedFile*>(cookie);
    int result = close(file->fd);
    if (result != 0 && file->wrote) {
        NoteSaveFailure(file->path, errno);
    }
    delete file;
    return result;
}

}  // namespace

FILE* _wfopen(const WCHAR* path, const WCHAR* mode) {
    std::string real;
    if (mode == nullptr || !RealPath(path, real)) {
        return nullptr;
    }
    char kind = 0;
    bool update = false;
    bool exclusive = false;
    for (const WCHAR* at = mode; *at != 0; ++at) {
        WCHAR c = *at;
        if (at == mode && (c == u'r' || c == u'w' || c == u'a')) {
            kind = static_cast<char>(c);
        } else if (at != mode && c == u'+') {
            update = true;
        } else if (at != mode && c == u'x' && kind == 'w') {
            exclusive = true;
        } else if (at == mode || (c != u'b' && c != u't')) {
            return nullptr;
        }
    }
    if (kind == 0) {
        return nullptr;
    }
    // Files are made as fopen makes them (what the umask leaves of 0666).
    int fd = durableFile::Open(real, kind, update, exclusive, 0666);
    if (fd < 0) {
        // "x" finding the file there is no failure; nor is something to read that is missing or
        // no file at all (the game sets that aside). A file that is there but cannot be read is:
        // what the game would write into it is lost.
        int why = errno;
        struct stat status = {};
        bool lost = kind != 'r' ? !(exclusive && why == EEXIST)
                                : why != ENOENT && lstat(real.c_str(), &status) == 0 && S_ISREG(status.st_mode);
        errno = why;
        if (lost) {
            NoteSaveFailure(real, why);
        }
        return nullptr;
    }
    std::string systemMode(1, kind);
    if (update) {
        systemMode += '+';
    }
    auto* file = new WatchedFile{fd, real, false};
    FILE* stream = fopencookie(file, systemMode.c_str(), {ReadWatched, WriteWatched, SeekWatched, CloseWatched});
    if (stream == nullptr) {
        CloseWatched(file);
    }
    return stream;
}

WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream) {
    if (buffer == nullptr || stream == nullptr || count <= 0) {
        return nullptr;
    }
    int length = 0;
    bool lineEnded = false;
    while (length < count - 1 && !lineEnded) {
        int lead = std::getc(stream);
        if (lead == EOF) {
            break;
        }
        const size_t size = utf16::SequenceLength(static_cast<unsigned char>(lead));
        bool pairFits = length + 2 <= count - 1;
        if (size == 4 && !pairFits && length > 0) {
            std::ungetc(lead, stream);  // a pair does not fit: it starts the next read
            break;
        }
        // Byte by byte through the one decoder, so a stream reads as text in memory does: a byte
        // that breaks the sequence is put back and read on its own.
        unsigned char bytes[4] = {static_cast<unsigned char>(lead), 0, 0, 0};
        size_t have = 1;
        char32_t value = 0;
        size_t taken = utf16::DecodeLoose(bytes, have, value);
        while (taken == have && have < size) {
            int next = std::getc(stream);
            if (next == EOF) {
                break;
            }
            bytes[have] = static_cast<unsigned char>(next);
            taken = utf16::DecodeLoose(bytes, have + 1, value);
            if (taken == have) {
                std::ungetc(next, stream);
                break;
            }
            ++have;
        }
        if (value >= 0x10000 && !pairFits) {
            value = 0xFFFD;  // a buffer of one unit can never hold a pair
        }
        std::u16string units;
        utf16::AppendCodePoint(units, value);
        for (char16_t unit : units) {
            buffer[length++] = unit;
        }
        lineEnded = value == u'\n';
    }
    buffer[length] = 0;
    if (std::ferror(stream) || (length == 0 && count > 1)) {
        return nullptr;
    }
    return buffer;
}

int fputws(const WCHAR* text, FILE* stream) {
    if (text == nullptr || stream == nullptr) {
        return EOF;
    }
    std::string bytes = utf16::ToUtf8(text, wcslen(text));
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
        return EOF;
    }
    return 0;
}

DWORD GetModuleFileNameW(HINSTANCE /*module*/, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    buffer[0] = 0;
    if (!Platform::Exists()) {
        return 0;
    }
    std::u16string path = homePaths::ModulePath(HomeFolder());
    if (path.size() + 1 > size) {
        return 0;  // a cut path would name another file: none is given
    }
    std::memcpy(buffer, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
    return static_cast<DWORD>(path.size());
}

DWORD GetFileAttributesW(LPCWSTR path) {
    std::string real;
    struct stat status;
    if (!RealPath(path, real)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    if (lstat(real.c_str(), &status) != 0) {
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISLNK(status.st_mode)) {
        // Never looked through: the program's files are read without following a link, so what
        // it points at (a file only the player may read, or nothing) is not the program's file.
        return FILE_ATTRIBUTE_REPARSE_POINT;
    }
    DWORD attributes = S_ISDIR(status.st_mode)    ? FILE_ATTRIBUTE_DIRECTORY
                       : !S_ISREG(status.st_mode) ? FILE_ATTRIBUTE_DEVICE  // a FIFO, a socket, a device
                                                  : 0;
    if (access(real.c_str(), W_OK) != 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR newName, DWORD flags) {
    std::string from;
    std::string to;
    if (!RealPath(existing, from) || !RealPath(newName, to)) {
        return FALSE;
    }
    bool moved = false;
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
        moved = durableFile::RenameNoReplace(from, to);
    } else if ((flags & MOVEFILE_WRITE_THROUGH) == 0) {
        moved = rename(from.c_str(), to.c_str()) == 0;
    } else {
        moved = SyncFile(from) && durableFile::RenameDurably(from, to);
        if (!moved) {
            NoteSaveFailure(to, errno);  // a replacing save that did not reach the disk
        }
    }
    return moved ? TRUE : FALSE;
}

BOOL ReplaceFileTextW(LPCWSTR path, LPCWSTR text, BOOL keepOld) {
    std::string real;
    if (text == nullptr || !RealPath(path, real)) {
        return FALSE;
    }
    // Files are made as fopen makes them (what the umask leaves of 0666).
    if (!durableFile::Replace(real, utf16::ToUtf8(text, wcslen(text)), 0666, keepOld != FALSE)) {
        NoteSaveFailure(real, errno);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
    std::string real;
    return (RealPath(path, real) && unlink(real.c_str()) == 0) ? TRUE : FALSE;
}
