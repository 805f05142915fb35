#pragma once
#include <cstdint>
#include <random>

// The game's one random source, seedable so a run can be replayed. Each
// engine has its own, seeded from the system until Seed is called.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [min, max); returns min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);

private:
    static std::mt19937_64& Source();
};
