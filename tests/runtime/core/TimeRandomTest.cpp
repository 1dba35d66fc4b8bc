/*
 * Checks the frame clock and the seeded random streams. The time tests step a world and compare
 * the clock with the number of frames, with a component counting the fixed steps. The random tests
 * need no world: they work on static state, so each sets the seed before it draws, and drawing
 * again after the same seed shows what repeats.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "tests/support/World.h"

namespace {
class FixedCounter : public rt::Behaviour {
public:
    int fixed = 0;
    float seenDelta = 0;

protected:
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step the delta is the fixed step's length, 0.02, and not the frame's
        // 1/60.
        seenDelta = rt::Time::deltaTime();
    }
};
}  // namespace

TEST(Time, HeadlessFramesAdvanceExactlyASixtiethAndFixedStepsCatchUp) {
    rt::testing::World world;
    auto* c = rt::GameObject::Create("c")->AddComponent<FixedCounter>();
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50 fixed steps, so at least ten of the frames
    // run none.
    world.Step(60);
    EXPECT_EQ(rt::Time::frameCount(), 60);
    EXPECT_NEAR(rt::Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_EQ(c->fixed, 50);  // 1 s of 0.02 s steps
    EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
    EXPECT_FLOAT_EQ(rt::Time::fixedDeltaTime(), 0.02f);
}

TEST(Time, TimeScaleZeroStopsScaledTimeButNotUnscaled) {
    rt::testing::World world;
    auto* c = rt::GameObject::Create("c")->AddComponent<FixedCounter>();
    rt::Time::set_timeScale(0);
    world.Step(30);
    EXPECT_EQ(c->fixed, 0);
    EXPECT_DOUBLE_EQ(rt::Time::timeAsDouble(), 0.0);
    // 30 frames of 1/60 s are 0.5 s of unscaled time.
    EXPECT_NEAR(rt::Time::unscaledTimeAsDouble(), 0.5, 1e-9);
}

TEST(Random, SameSeedSameSequenceAndRangesRespectTheirEnds) {
    rt::Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(rt::Random::Range(0, 10));
    rt::Random::InitState(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rt::Random::Range(0, 10), a[static_cast<size_t>(i)]);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = rt::Random::Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);  // max is exclusive for integers
        seen.insert(v);
        float f = rt::Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        // Unlike the integer range, the float range may return its upper end.
        EXPECT_LE(f, 2.0f);
    }
    // The integers from -2 up to but not including 3 are -2, -1, 0, 1 and 2, and the 2000 draws
    // must hit them all.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(rt::Random::Range(5, 5), 5);
    // A reversed range gives its first argument, as the empty one above does.
    EXPECT_EQ(rt::Random::Range(5, 1), 5);
}

TEST(Random, NamedStreamsComeFromTheOneSeedAndNeverShiftEachOther) {
    // Takes the stream by reference, so the eight draws move the stream's own position on.
    auto draw = [](rt::RandomStream& s) {
        std::vector<uint64_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(s.Next());
        return v;
    };
    rt::Random::InitState(7);
    const auto game = draw(rt::Random::Stream("game"));
    rt::Random::InitState(7);
    // However many numbers the effects take first, the game's come out the same.
    for (int i = 0; i < 5; ++i) rt::Random::Stream("effects").Next();
    EXPECT_EQ(draw(rt::Random::Stream("game")), game);
    EXPECT_EQ(rt::Random::Stream("effects").draws(), 5u);
    EXPECT_EQ(rt::Random::Stream("game").draws(), 8u);
    // The static draws are the game's stream.
    rt::Random::InitState(7);
    // Matches the first number of the "game" stream, so a static draw also uses up one of that
    // stream's numbers.
    EXPECT_EQ(rt::Random::Next(), game.front());
    // Streams differ by name and by seed, and a new seed sets every position back to 0.
    rt::Random::InitState(7);
    EXPECT_NE(draw(rt::Random::Stream("effects")), game);
    rt::Random::InitState(8);
    EXPECT_EQ(rt::Random::Stream("effects").draws(), 0u);
    EXPECT_NE(draw(rt::Random::Stream("game")), game);
    std::vector<std::string> names;
    rt::Random::ForEachStream([&](const rt::RandomStream& s) { names.push_back(s.name()); });
    // Streams are visited by name and not by first use: "game" was drawn from before "effects"
    // was.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "effects"), names.end());
}

TEST(Random, ShuffleIsAPermutation) {
    rt::Random::InitState(3);
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7};
    rt::Random::Shuffle(v);
    // Sorting a copy shows that no element was lost or doubled; it says nothing about the shuffled
    // order.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}
