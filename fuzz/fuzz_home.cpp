/*
 * Sets up the ground a fuzz target stands on, and slices its input. Folder and platform are
 * function-local statics, made on first request; asking for the platform makes the folder too,
 * since its path goes into the config. Failing to make the folder aborts the run, while the file
 * helpers leave failure to the caller. Reader copies nothing up front: it walks the caller's
 * buffer, which must outlive it.
 */
#include "fuzz_home.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/host/headless/headless_host.h"
#include "platform/platform.h"

namespace fuzzHome {

namespace {

std::string MakeFolder() {
    std::string base = "/dev/shm";
    if (access(base.c_str(), W_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string pattern = base + "/colvanta-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("colvanta fuzz: no home folder");
        std::abort();
    }
    return pattern;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

const std::string& Folder() {
    static const std::string folder = MakeFolder();
    // Registered after folder is built, so at exit the handler runs before the string it reads is
    // destroyed.
    static const bool cleanup = std::atexit(RemoveFolder) == 0;
    (void)cleanup;
    return folder;
}

Platform& SharedPlatform() {
    // Made once and never destroyed: libFuzzer ends the process with exit(), and the platform's
    // last save then has nothing left to say.
    static HeadlessHost* host = HeadlessHost::FromText("").release();
    static Platform* platform = [] {
        PlatformConfig config;
        config.home = Folder();
        config.seed = 1;
        return new Platform(*host, config);
    }();
    return *platform;
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first so the file is closed even after a short write; it also reports buffered
    // bytes that failed to reach the file.
    return std::fclose(file) == 0 && ok;
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return bytes;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    std::fclose(file);
    return bytes;
}

uint8_t Reader::Byte() {
    if (left == 0) {
        return 0;
    }
    --left;
    return *at++;
}

// First byte highest: with only 0x12 0x34 left the result is 0x12340000.
uint32_t Reader::Word() {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        word = (word << 8) | Byte();
    }
    return word;
}

std::string Reader::Bytes(size_t most) {
    // With most 14, a length byte of 20 asks for 20 % 15 = 5 bytes; if 3 remain, 3 are returned.
    size_t wanted = Byte() % (most + 1);
    if (wanted > left) {
        wanted = left;
    }
    std::string bytes(reinterpret_cast<const char*>(at), wanted);
    at += wanted;
    left -= wanted;
    return bytes;
}

std::string Reader::Rest() {
    std::string bytes(reinterpret_cast<const char*>(at), left);
    at += left;
    left = 0;
    return bytes;
}

}  // namespace fuzzHome
