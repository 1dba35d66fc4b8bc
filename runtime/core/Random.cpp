#include "runtime/core/Random.h"

namespace rt {
namespace {
struct State {
    uint64_t seed = 1;
    std::mt19937_64 gen{1};
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    S().seed = seed;
    S().gen.seed(seed);
}

uint64_t Random::Seed() { return S().seed; }
uint64_t Random::Next() { return S().gen(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Rejection sampling keeps every value equally likely, and the sequence the same everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits, both ends reachable.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace rt
