// The files the program keeps in the home folder, handled so that a folder other people can
// write into can neither redirect a write nor hang a read. Every stored file is replaced the same
// way: written beside under a fresh name, flushed, renamed over the old one, the folder flushed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace durableFile {

enum class ReadResult {
    Read,        // `text` holds the whole file
    Missing,     // nothing at the name
    NotRegular,  // a link, a folder, a FIFO, a device ...: never followed, never read
    TooLarge,    // more than `most` bytes: far beyond anything the program writes
    Failed,      // there but unreadable; errno says why
};

// Reads a whole regular file of at most `most` bytes. The file is opened without blocking, so a
// FIFO at the name answers at once instead of waiting for a writer, and without following a link.
ReadResult ReadWhole(const std::string& path, size_t most, std::string& text);

// Opens a descriptor on `path` as the C runtime's stream modes do ('r', 'w' or 'a', `update` for
// "+", `exclusive` for "x"), for the program's own files. Reading and appending accept only a
// regular file, opened without blocking and never through a link (EINVAL for anything else).
// Writing unlinks whatever is at the name and creates the file exclusively without following a
// link, so a link planted at the name is never written through; `exclusive` only creates a
// missing file. -1 with errno on failure.
int Open(const std::string& path, char kind, bool update, bool exclusive, mode_t mode);

// Makes the written file at `temporary` the file at `path`: renames it over, then flushes the
// folder so the rename itself survives a crash. The caller has flushed the file's data.
bool RenameDurably(const std::string& temporary, const std::string& path);

// Replaces `path` whole with `bytes`: written to `path`.tmp (a fresh file of `mode`), flushed,
// renamed over `path`, the folder flushed. With `keepOld` what is at `path` is set aside
// (SetAside) once the new file is written, so a damaged file is never replaced without a copy.
// On failure the older file is intact, the temporary file is gone and errno says why.
bool Replace(const std::string& path, const std::string& bytes, mode_t mode, bool keepOld = false);

// Renames without ever replacing what is at `to`; false with errno EEXIST when it is taken.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Keeps a damaged file for whoever wants to look at it: renames it to `path`.bad-N, N the first
// number not taken. True with `aside` the new name, or true with `aside` empty when there is
// nothing at `path` any more; false when it could not be moved.
bool SetAside(const std::string& path, std::string& aside);

// The folder a path is in ("." for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace durableFile
