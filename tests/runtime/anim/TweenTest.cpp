/*
 * Checks tween timing, easing, cancelling and callbacks by running a simulated world frame by
 * frame. The tests start tweens through the static Tween calls, advance them with world.Step(n),
 * and then read what the callbacks or the transforms hold. Step counts stand for time: 60 frames
 * make one second, so a half-second tween is half done after 15. Callbacks capture locals by
 * reference, so those locals have to outlive the steps that fire them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/anim/Tween.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "tests/support/World.h"

using rt::Ease;
using rt::Tween;
using rt::Vec3;

namespace {

// Samples a 1-second value tween at frame `frames` (1/60 s each).
float ValueAfter(rt::testing::World& world, Ease ease, int frames) {
    // -100 is no value these tweens should reach, so a tween that never updates fails the
    // comparison instead of passing as a plausible 0.
    float seen = -100;
    // The callback writes to a local of this function, so the world must not be stepped again
    // after the return while the tween is still running. Callers give each call a fresh world.
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f).SetEase(ease).OnUpdate([&](float v) { seen = v; });
    world.Step(frames);
    return seen;
}

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// Each case reads the ease at t = frames / 60. OutQuad at frame 30 has t = 0.5 and gives 1 - 0.5^2
// = 0.75; InOutQuint at frame 45 has t = 0.75 and gives 1 - 0.5 * 0.5^5 = 0.984375.
TEST(Tween, EasedValuesAtGivenTimes) {
    const float pi = 3.14159265f;
    struct Case {
        Ease ease;
        int frames;
        float expected;
    };
    // The in-out eases are sampled at frame 15 or 45, because at t = 0.5 they all pass through 0.5
    // and the case would not tell them apart.
    const Case cases[] = {
        {Ease::Linear, 15, 0.25f},
        {Ease::Linear, 60, 1.0f},
        {Ease::InSine, 30, 1.0f - std::cos(0.5f * pi / 2)},
        {Ease::OutSine, 30, std::sin(0.5f * pi / 2)},
        {Ease::InOutSine, 15, 0.5f * (1 - std::cos(0.25f * pi))},
        {Ease::InQuad, 30, 0.25f},
        {Ease::OutQuad, 30, 0.75f},
        {Ease::InOutQuad, 15, 0.125f},
        {Ease::InCubic, 30, 0.125f},
        {Ease::OutCubic, 30, 0.875f},
        {Ease::InQuint, 30, 1.0f / 32},
        {Ease::OutQuint, 30, 1.0f - 1.0f / 32},
        {Ease::InOutQuint, 45, 1.0f - 0.5f * std::pow(0.5f, 5.0f)},
        {Ease::InExpo, 30, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 30, 1 - std::pow(2.0f, -5.0f)},
        {Ease::InExpo, 60, 1.0f},   // the end is exact even where the formula misses it
        {Ease::OutBounce, 60, 1.0f},
        {Ease::OutBounce, 30, 0.765625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " frame " << c.frames);
        rt::testing::World world;
        EXPECT_NEAR(ValueAfter(world, c.ease, c.frames), c.expected, 2e-3f);
    }
}

TEST(Tween, OvershootingEasesLeaveTheRangeButEndOnTarget) {
    for (Ease e : {Ease::InBack, Ease::OutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        SCOPED_TRACE(static_cast<int>(e));
        // lo and hi start at the ends of the normal range, so only values outside 0..1 move them.
        float lo = 0, hi = 1, last = -1;
        for (int i = 1; i < 100; ++i) {
            float v = rt::EaseValue(e, i / 100.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Either side will do: the in variants dip below 0, the out variants rise above 1.
        EXPECT_TRUE(lo < -0.01f || hi > 1.01f);
        rt::testing::World world;
        // Frame 61 is one past the full second, so rounding in the summed frame times cannot leave
        // the tween just short of its end.
        last = ValueAfter(world, e, 61);
        EXPECT_FLOAT_EQ(last, 1.0f);
    }
}

TEST(Tween, DelayHoldsTheStartAndTheFromValueIsTakenWhenItEnds) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("mover");
    bool done = false;
    Tween::Move(go, {10, 0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] { done = true; });
    world.Step(15);
    go->transform()->set_position({2, 0, 0});  // moved by someone else during the delay
    world.Step(15);                            // 0.5 s: the delay is over, progress 0
    ExpectNear(go->transform()->position(), {2, 0, 0});
    // Halfway from the late start: 2 + 0.5 * (10 - 2) = 6. A start of 0 taken at creation would
    // give 5 here.
    world.Step(30);
    ExpectNear(go->transform()->position(), {6, 0, 0});
    EXPECT_FALSE(done);
    world.Step(30);
    ExpectNear(go->transform()->position(), {10, 0, 0});
    EXPECT_TRUE(done);
    EXPECT_FALSE(Tween::IsTweening(go));
}

TEST(Tween, SpeedGivesTheDurationFromTheDistance) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("walker");
    go->transform()->set_position({0, 0, 0});
    int completedAtFrame = -1;
    // SetSpeed replaces the 99 seconds with distance / speed, sqrt(3*3 + 4*4) / 2.5 = 2. Were the
    // 99 still in use, the object would hardly have moved after 60 frames.
    Tween::Move(go, {3, 4, 0}, 99.0f).SetSpeed(2.5f).OnComplete([&] {
        // The frame is noted inside the callback, since the steps run on to frame 130 and would
        // hide when the tween ended.
        completedAtFrame = static_cast<int>(rt::Time::frameCount());
    });  // 5 units at 2.5/s: 2 seconds
    world.Step(60);
    ExpectNear(go->transform()->position(), {1.5f, 2.0f, 0});
    world.Step(70);
    EXPECT_EQ(completedAtFrame, 120);

    float seen = 0;
    // The distance of a value tween is the absolute difference, |4 - 10| / 3 = 2 seconds, so
    // falling values work too and one second leads from 10 to 7.
    Tween::Value(nullptr, 10.0f, 4.0f, 99.0f).SetSpeed(3.0f).OnUpdate([&](float v) { seen = v; });  // 2 s
    world.Step(60);
    EXPECT_NEAR(seen, 7.0f, 1e-3f);
}

TEST(Tween, MoveByTweensAddUpOnOneObject) {
    rt::testing::World world;
    auto* coin = rt::GameObject::Create("coin");
    coin->transform()->set_position({1, 1, 1});
    // Three tweens drive one position at once. That works only if each adds its own change; one
    // that set an absolute position would wipe out the others.
    Tween::MoveBy(coin, {0, 90, 4}, 1.0f).SetEase(Ease::InSine);
    Tween::MoveBy(coin, {12, 0, 0}, 0.45f).SetEase(Ease::OutSine);
    // Starts just as the tween above ends and takes its 12 back, so x returns to 1 while y and z
    // end at 1 + 90 and 1 + 4.
    Tween::MoveBy(coin, {-12, 0, 0}, 0.45f).SetDelay(0.45f).SetEase(Ease::InSine);
    world.Step(61);
    ExpectNear(coin->transform()->position(), {1, 91, 5});
}

TEST(Tween, RotateTurnsMultipleTimesAndLocalTweensUseTheParentSpace) {
    rt::testing::World world;
    auto* coin = rt::GameObject::Create("coin");
    std::vector<float> zs;
    // 720 degrees has to stay two full turns. Interpolating along the shortest way would find
    // start and end equal and not move at all.
    Tween::Rotate(coin, {0, 0, 720}, 1.0f);
    for (int i = 0; i < 4; ++i) {
        world.Step(15);
        zs.push_back(coin->transform()->eulerAngles().z);
    }
    // A quarter of 720 degrees each quarter second: 180, 360 (=0), 540 (=180), 720 (=0).
    EXPECT_NEAR(zs[0], 180, 0.1f);
    // An angle close to 0 may read as 359.99 or 0.01. Adding 1, wrapping at 360 and taking 1 off
    // brings both near 0: 359.99 becomes 0.99 - 1 = -0.01.
    EXPECT_NEAR(std::fmod(zs[1] + 1, 360.0f) - 1, 0, 0.1f);
    EXPECT_NEAR(zs[2], 180, 0.1f);

    auto* parent = rt::GameObject::Create("door frame");
    parent->transform()->set_position({100, 0, 0});
    auto* door = rt::GameObject::Create("door");
    door->transform()->SetParent(parent->transform(), false);
    Tween::MoveLocal(door, {2, 0, 0}, 0.5f).SetEase(Ease::InOutSine);
    Tween::RotateLocal(door, {0, 90, 0}, 0.5f);
    Tween::Scale(door, {0.3f, 0.3f, 0.3f}, 0.5f);
    world.Step(31);
    ExpectNear(door->transform()->localPosition(), {2, 0, 0});
    // The parent's 100 plus the local 2: the target was taken in the parent's space.
    ExpectNear(door->transform()->position(), {102, 0, 0});
    ExpectNear(door->transform()->localEulerAngles(), {0, 90, 0}, 0.05f);
    ExpectNear(door->transform()->localScale(), {0.3f, 0.3f, 0.3f});
}

TEST(Tween, CancelByIdOrObjectCallsNothingBack) {
    rt::testing::World world;
    auto* a = rt::GameObject::Create("a");
    auto* b = rt::GameObject::Create("b");
    int updates = 0, completes = 0;
    auto ha = Tween::Value(a, 0.0f, 1.0f, 0.5f).OnUpdate([&](float) { ++updates; }).OnComplete([&] { ++completes; });
    Tween::Move(a, {1, 0, 0}, 0.5f).OnComplete([&] { ++completes; });
    auto hb = Tween::Move(b, {1, 0, 0}, 0.5f).OnComplete([&] { ++completes; });
    world.Step(2);
    EXPECT_EQ(updates, 2);
    // Takes out both of a's tweens, the value tween included, because that one was started with a
    // as its object.
    Tween::Cancel(a);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_FALSE(Tween::IsTweening(ha.id()));
    EXPECT_TRUE(Tween::IsTweening(b));
    Tween::Cancel(hb.id());
    EXPECT_FALSE(Tween::IsTweening(b));
    world.Step(60);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    hb.SetDelay(3).OnComplete([&] { ++completes; });  // a finished handle is inert
    world.Step(2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tween::Get().Count(), 0u);
}

TEST(Tween, DestroyedTargetStopsSilently) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("plate");
    int calls = 0;
    Tween::Scale(go, {0, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    Tween::Value(go, 0.0f, 1.0f, 1.0f).OnUpdate([&](float) { ++calls; });
    world.Step(1);
    // The value tween has updated once and the scale tween has not completed, so any later
    // callback would raise the count above 1.
    EXPECT_EQ(calls, 1);
    rt::Destroy(go);
    EXPECT_FALSE(Tween::IsTweening(go));
    // Runs past the 1-second end, where OnComplete would have fired had the scale tween survived.
    world.Step(70);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::Get().Count(), 0u);
}

TEST(Tween, CallbacksMayStartAndCancelTweens) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("door");
    std::vector<std::string> order;
    // This callback adds to the tween list while the list is being processed. A reference or
    // iterator held across the call would dangle once the 50 new tweens make the storage move.
    Tween::MoveLocal(go, {1, 0, 0}, 0.1f).OnComplete([&] {
        order.push_back("opened");
        for (int i = 0; i < 50; ++i) Tween::Value(nullptr, 0.0f, 1.0f, 5.0f);  // forces the list to grow
        Tween::MoveLocal(go, {0, 0, 0}, 0.1f).OnComplete([&] { order.push_back("closed"); });
    });
    auto victim = Tween::Value(nullptr, 0.0f, 1.0f, 0.1f).OnComplete([&] { order.push_back("victim"); });
    // Ends at 0.05 s, before the victim's 0.1 s, so it cancels a tween that is still pending.
    Tween::Value(nullptr, 0.0f, 1.0f, 0.05f).OnComplete([&] { Tween::Cancel(victim.id()); });
    world.Step(20);
    EXPECT_EQ(order, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_NEAR(go->transform()->localPosition().x, 0, 1e-5f);
}

TEST(Tween, ScaledTimeFollowsTheTimeScaleUnlessAskedOtherwise) {
    rt::testing::World world;
    float scaled = 0, unscaled = 0;
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f).OnUpdate([&](float v) { scaled = v; });
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f).SetUnscaledTime().OnUpdate([&](float v) { unscaled = v; });
    // Changed after both tweens have started, so the scale must be applied frame by frame: 30
    // frames are 0.5 s unscaled and 0.25 s scaled.
    rt::Time::set_timeScale(0.5f);
    world.Step(30);
    rt::Time::set_timeScale(1.0f);
    EXPECT_NEAR(scaled, 0.25f, 1e-3f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
}

TEST(Tween, ColorAndVectorValues) {
    rt::testing::World world;
    rt::Color c{};
    rt::Vec2 p{};
    Tween::Value(nullptr, rt::Color{0, 0, 0, 0}, rt::Color{1, 0.5f, 0, 1}, 1.0f).OnUpdate([&](rt::Color v) { c = v; });
    Tween::Value(nullptr, rt::Vec2{-100, 0}, rt::Vec2{150, 0}, 1.0f).SetEase(Ease::OutSine).OnUpdateVec2([&](rt::Vec2 v) { p = v; });
    world.Step(30);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.g, 0.25f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    // OutSine at half time is sin(pi / 4) = 0.7071, so x is -100 + 250 * 0.7071, about 76.8.
    EXPECT_NEAR(p.x, -100 + 250 * std::sin(0.25f * 3.14159265f), 1e-2f);
}
