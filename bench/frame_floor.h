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

// The work's time over the floor's, in rounds that alternate between the two so that drift falls
// on both alike. alongsideFloor runs before each floor copy, for work the measured one also does
// (changing the frame it shows) that is not to count.
template <typename Work, typename Alongside>
double RatioToFloor(int rounds, int framesPerRound, Work work, Alongside alongsideFloor) {
    TwoMemcpy floor;
    double workSeconds = 0;
    double floorSeconds = 0;
    for (int round = 0; round < rounds; ++round) {
        workSeconds += Seconds(framesPerRound, work);
        floorSeconds += Seconds(framesPerRound, [&] {
            alongsideFloor();
            floor.Copy();
        });
    }
    return floorSeconds > 0 ? workSeconds / floorSeconds : 0;
}

template <typename Work>
double RatioToFloor(int rounds, int framesPerRound, Work work) {
    return RatioToFloor(rounds, framesPerRound, work, [] {});
}

}  // namespace frameFloor
