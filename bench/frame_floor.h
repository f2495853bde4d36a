// The floor every frame benchmark is measured against: the two block copies a frame cannot do
// without (background into the back buffer, back buffer into the frame buffer), timed in rounds
// that alternate with the work measured so both see the same machine.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace frameFloor {

constexpr size_t FRAME_BYTES = 176 * 220 * sizeof(uint16_t);

class TwoMemcpy {
public:
    TwoMemcpy() : background(FRAME_BYTES, 0x11), back(FRAME_BYTES, 0), frame(FRAME_BYTES, 0) {}
    void Copy() {
        std::memcpy(back.data(), background.data(), FRAME_BYTES);
        benchmark::ClobberMemory();
        std::memcpy(frame.data(), back.data(), FRAME_BYTES);
        benchmark::ClobberMemory();
    }

private:
    std::vector<uint8_t> background;
    std::vector<uint8_t> back;
    std::vector<uint8_t> frame;
};

// Wall seconds of `frames` runs of work.
template <typename Work>
double Seconds(int frames, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        work();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace frameFloor
