// Linux calls that the platform uses and Emscripten's C library lacks, for the browser build only
// (included before every source there). A browser tab runs one thread and no other process
// shares its files, so a look before a rename is as good as the kernel's atomic flag.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1

static inline int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    struct stat taken;
    if ((flags & RENAME_NOREPLACE) != 0 && fstatat(toFolder, to, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(fromFolder, from, toFolder, to);
}
#endif
