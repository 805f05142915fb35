/*
 * Draws from the current engine's generator, so seeding affects that engine.
 */
#include "engine/time/Random.h"

#include "engine/core/Engine.h"

std::mt19937_64& Random::Source() { return Engine::Current().random; }

void Random::Seed(std::uint64_t seed) { Source().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Both ends are included here: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(Source());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> distribution(min, max);
    return distribution(Source());
}
