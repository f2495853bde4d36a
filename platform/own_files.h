// The program's own files in the home folder, beside the handset's (the statistics): read whole,
// replaced with the durable replace, and set aside when damaged, for the layers above, which never
// see where the home folder is. A name is a plain file name in the home folder, nothing else.
#pragma once

#include <cstddef>
#include <string>

enum class OwnFileRead {
    Read,        // `text` holds the whole file
    Missing,     // nothing at the name
    Unusable,    // too large, not a regular file, or no platform: to be set aside
    Unreadable,  // a file that is there but cannot be read (its mode, the disk): told once as a
                 // failed save, and left as it is, since what it holds may be whole
};

OwnFileRead ReadOwnFile(const char* name, size_t most, std::string& text);

// Keeps a damaged file for whoever wants to look at it (`name`.bad-N) and says so, on standard
// error and in the trace (`set aside NAME NEW-NAME`). True when nothing is left at the name.
bool SetOwnFileAside(const char* name);

// Replaces the file whole; a failure is told as every failed save is, once for the run.
bool ReplaceOwnFile(const char* name, const std::string& bytes);
