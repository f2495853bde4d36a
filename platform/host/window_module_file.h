// The window module as a file the program may load. Loading runs the module's code (its
// constructors run before any table can be checked), so only a file that nobody but root and the
// program's own owner could have put there or changed is taken, and a file cut short is refused
// before the loader maps past its end.
#pragma once

#include <sys/types.h>

#include <string>

namespace windowModuleFile {

// Opens the module at `path` once, without following a link, for loading through
// LoadPath(fd): the file and every folder above it must belong to root or to `trustedOwner`, and
// none may be writable by anyone else (a sticky folder may, when what lies under it on the way is
// theirs). -1 with a one-line reason in `error` otherwise.
int OpenTrusted(const std::string& path, uid_t trustedOwner, std::string& error);

// Whether the ELF file on `fd` holds every byte its program headers name; a file that is no ELF
// file at all passes, for the loader to refuse in its own words. The reason in `error` otherwise.
bool HoldsEverySegment(int fd, std::string& error);

// The name that loads the very file open on `fd`, whatever happens at its path meanwhile.
std::string LoadPath(int fd);

}  // namespace windowModuleFile
