#pragma once
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace rt {

// The one seedable generator; every random draw of the game goes through it.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // Integers: min inclusive, max exclusive (min when max <= min).
    static int Range(int min, int maxExclusive);
    // Floats: both ends inclusive.
    static float Range(float min, float max);
    // In [0, 1].
    static float value();
    static uint64_t Next();

    template <typename T>
    static void Shuffle(std::vector<T>& v) {
        for (size_t n = v.size(); n >= 2; --n) {
            size_t k = static_cast<size_t>(Range(0, static_cast<int>(n)));
            std::swap(v[k], v[n - 1]);
        }
    }
};

}  // namespace rt
