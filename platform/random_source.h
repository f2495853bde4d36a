// The platform's random source: a seeded generator, so the same seed and keys give the same games;
// or, given through the platform's configuration, the values a test chooses.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

class RandomSource {
public:
    // `given`, when set, gives every value and the generator is not used.
    RandomSource(uint32_t seed, std::function<uint32_t()> given) : generator(seed), values(std::move(given)) {}

    // The next uniformly distributed 32-bit value.
    uint32_t Next();

private:
    std::mt19937 generator;
    std::function<uint32_t()> values;
};
