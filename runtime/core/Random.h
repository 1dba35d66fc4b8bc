#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// One named sequence of random numbers. Its seed comes from the run's one seed and its name,
// so a subsystem drawing more or fewer numbers never shifts another subsystem's draws.
class RandomStream {
public:
    RandomStream(std::string name, uint64_t runSeed);
    void Reseed(uint64_t runSeed);

    // Integers: min inclusive, max exclusive (min when max <= min).
    int Range(int min, int maxExclusive);
    // Floats: both ends inclusive.
    float Range(float min, float max);
    // In [0, 1].
    float value();
    uint64_t Next();

    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (size_t n = v.size(); n >= 2; --n) {
            size_t k = static_cast<size_t>(Range(0, static_cast<int>(n)));
            std::swap(v[k], v[n - 1]);
        }
    }

    const std::string& name() const { return _name; }
    // How many raw numbers this stream has given since the seed was set: its position.
    uint64_t draws() const { return _draws; }

private:
    std::string _name;
    std::mt19937_64 _gen;
    uint64_t _draws = 0;
};

// The run's seedable generator. The static draws use the stream "game" (what the rules
// decide: customers, orders, kitchens); a subsystem whose draws may come in an order the
// game does not fix (effects, the bot, network ids) draws from a stream of its own.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // The stream of that name, made on first use from the run's seed.
    static RandomStream& Stream(std::string_view name);
    // Every stream made so far, by name.
    static void ForEachStream(const std::function<void(const RandomStream&)>& fn);

    static int Range(int min, int maxExclusive) { return Game().Range(min, maxExclusive); }
    static float Range(float min, float max) { return Game().Range(min, max); }
    static float value() { return Game().value(); }
    static uint64_t Next() { return Game().Next(); }
    template <typename T>
    static void Shuffle(std::vector<T>& v) {
        Game().Shuffle(v);
    }

private:
    static RandomStream& Game();
};

}  // namespace rt
