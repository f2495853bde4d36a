// What the fuzz targets share: a private home folder on a memory file system (saves there cost no
// disk syncs, so a target keeps its pace), and one platform instance on the headless host that
// lives for the whole fuzzing run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Platform;

namespace fuzzHome {

// The run's home folder, made on first use and removed when the process ends.
const std::string& Folder();

// The platform in force for the run, on the headless host with Folder() as its home.
Platform& SharedPlatform();

// Replaces the file at path with exactly these bytes; false when it could not be written.
bool WriteBytes(const std::string& path, const uint8_t* data, size_t size);
// The whole file at path ("" when it cannot be read).
std::string ReadBytes(const std::string& path);

// Reads a fuzz input in small pieces: each call takes the next bytes, or zeros once it is used up.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : at(data), left(size) {}
    bool Empty() const { return left == 0; }
    uint8_t Byte();
    uint32_t Word();
    // Up to `most` bytes, as many as the next byte asks for.
    std::string Bytes(size_t most);
    // Everything not taken yet.
    std::string Rest();

private:
    const uint8_t* at;
    size_t left;
};

}  // namespace fuzzHome
