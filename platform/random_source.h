// The platform's random source: a seeded generator, so the same seed and keys give the same games.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

class RandomSource {
public:
    explicit RandomSource(uint32_t seed) : generator(seed) {}

    // The next uniformly distributed 32-bit value.
    uint32_t Next();

    // Tests only: every value comes from `values` until it is cleared with an empty function.
    void OverrideForTest(std::function<uint32_t()> values) { override = std::move(values); }

private:
    std::mt19937 generator;
    std::function<uint32_t()> override;
};
