#pragma once
// Helpers on lists: a random element and an in-place shuffle.

#include <cassert>
#include <chrono>
#include <random>
#include <utility>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/core/Random.h"

namespace tw {

class ListExtendedMethods {
public:
    // A uniformly random element, from the engine's generator. The list must not be empty.
    template <class T>
    static T& GetRandomItem(std::vector<T>& list) {
        assert(!list.empty() && "GetRandomItem of an empty list");
        return list[static_cast<size_t>(Engine::Current().Rng().Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    static const T& GetRandomItem(const std::vector<T>& list) {
        return GetRandomItem(const_cast<std::vector<T>&>(list));
    }

    // Fisher-Yates from the end with a fresh clock-seeded generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::mt19937 rng(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (size_t n = list.size(); n >= 2; --n) {
            size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(rng);
            std::swap(list[k], list[n - 1]);
        }
    }
};

}  // namespace tw
