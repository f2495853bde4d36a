/*
 * Encodes the picture wholly in memory before opening the file, so a failed encoding leaves an
 * existing file at that path untouched.
 */
#include "platform/host/headless/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/image_codec.h"

bool SaveScreenPng(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error) {
    const std::vector<uint8_t> png = EncodePng(pixels, width, height);
    if (png.empty()) {
        error = "cannot make the picture";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Kept now, because fclose may overwrite errno.
    const int writeError = errno;
    // Closing flushes buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}
