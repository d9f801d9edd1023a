/*
 * Draws uniform numbers from one 64-bit Mersenne Twister; a non-zero seed restarts its raw
 * sequence.
 */
#include "platform/core/Random.h"

#include <chrono>

namespace tw {

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    if (seed == 0)
        seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_.seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Inclusive of max: scale a [0, 1] value.
    return min + (max - min) *
                     (static_cast<float>(engine_() >> 40) / static_cast<float>((1ULL << 24) - 1));
}

float Random::Value() {
    // The shift keeps the top 24 bits, which a float holds exactly, so the largest draw gives
    // exactly 1.
    return static_cast<float>(engine_() >> 40) / static_cast<float>((1ULL << 24) - 1);
}

}  // namespace tw
