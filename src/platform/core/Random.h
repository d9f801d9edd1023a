#pragma once
// The engine's random generator: seedable (tests seed it for repeatable runs).

#include <cstdint>
#include <random>

namespace tw {

class Random {
public:
    explicit Random(uint64_t seed = 0);  // 0: seeded from the clock
    void Seed(uint64_t seed);

    // [min, max) for integers; min when max <= min.
    int Range(int min, int max);
    // [min, max] for floats.
    float Range(float min, float max);
    // [0, 1]
    float Value();
    uint64_t Next() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

}  // namespace tw
