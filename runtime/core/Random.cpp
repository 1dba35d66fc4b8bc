#include "runtime/core/Random.h"

#include <map>
#include <memory>

namespace rt {
namespace {

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The same name gives the same stream seed on every machine (std::hash may differ).
uint64_t StreamSeed(std::string_view name, uint64_t runSeed) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    return SplitMix(runSeed ^ SplitMix(h));
}

struct State {
    uint64_t seed = 1;
    // Nodes of a map keep their address: a stream handed out stays valid.
    std::map<std::string, std::unique_ptr<RandomStream>, std::less<>> streams;
    RandomStream* game = nullptr;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

RandomStream::RandomStream(std::string name, uint64_t runSeed) : _name(std::move(name)) { Reseed(runSeed); }

void RandomStream::Reseed(uint64_t runSeed) {
    _gen.seed(StreamSeed(_name, runSeed));
    _draws = 0;
}

uint64_t RandomStream::Next() {
    ++_draws;
    return _gen();
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Rejection sampling keeps every value equally likely, and the sequence the same everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomStream::value() {
    // 24 random bits, both ends reachable.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * value(); }

void Random::InitState(uint64_t seed) {
    S().seed = seed;
    for (auto& [name, stream] : S().streams) stream->Reseed(seed);
}

uint64_t Random::Seed() { return S().seed; }

RandomStream& Random::Stream(std::string_view name) {
    auto& streams = S().streams;
    auto it = streams.find(name);
    if (it == streams.end())
        it = streams.emplace(std::string(name), std::make_unique<RandomStream>(std::string(name), S().seed)).first;
    return *it->second;
}

void Random::ForEachStream(const std::function<void(const RandomStream&)>& fn) {
    for (const auto& [name, stream] : S().streams) fn(*stream);
}

RandomStream& Random::Game() {
    if (!S().game) S().game = &Stream("game");
    return *S().game;
}

}  // namespace rt
