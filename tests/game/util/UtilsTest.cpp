/*
 * Exercises float comparison, a ray-based inside test for colliders, pointer lookups over
 * interface elements, seeded shuffling and date conversion. The tests that need scene objects or
 * the game clock build a World first and move it with Step, which advances the clock by 1/60 s a
 * frame. Pointer positions and the random seed are shared state, so the tests set them just before
 * use.
 */
#include <gtest/gtest.h>

#include <limits>
#include <numeric>

#include "game/util/TimeUtils.h"
#include "game/util/Utils.h"
#include "runtime/core/Random.h"
#include "runtime/core/Transform.h"
#include "runtime/input/Input.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

TEST(Utils, IsEqualToleratesOnlyTheSmallestFloat) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance is an absolute one of a single denormal step: 0 and tiny match, 0 and 2 * tiny
    // do not. Near 1 that is far below the float spacing, so even the next float after 1 counts as
    // different.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {0.0f, -0.0f, true},
        {0.0f, tiny, true},
        {0.0f, 2 * tiny, false},
        {1.0f, 1.0f + std::numeric_limits<float>::epsilon(), false},
        {0.0f, std::numeric_limits<float>::min(), false},
        {0.5f, 0.25f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Utils::IsEqual(c.a, c.b), c.equal);
        // The swapped call makes sure the order of the arguments does not matter.
        EXPECT_EQ(Utils::IsEqual(c.b, c.a), c.equal);
    }
}

TEST(Utils, PointInsideAClosedColliderDoesNotHitItOnTheWayOut) {
    rt::testing::World world;
    auto* box = rt::GameObject::Create("Box");
    box->transform()->set_position({0, 0, 5});
    auto* collider = box->AddComponent<rt::BoxCollider>();
    collider->set_size({2, 2, 2});

    EXPECT_TRUE(Utils::IsPointInsideCollider({0, 0, 5}, collider, 10)) << "the centre";
    EXPECT_TRUE(Utils::IsPointInsideCollider({0.5f, 0.5f, 5.5f}, collider, 10)) << "off centre";
    EXPECT_FALSE(Utils::IsPointInsideCollider({0, 0, 0}, collider, 10)) << "beside it, the ray reaches it";
    // The box spans 4 to 6 on z. A ray of length 10 from the origin hits its face, which means
    // outside, while one of length 2 ends short of it, and no hit counts as inside. Callers
    // therefore have to pass a length that can reach the collider.
    EXPECT_TRUE(Utils::IsPointInsideCollider({0, 0, 0}, collider, 2)) << "a ray too short to reach it";
    EXPECT_FALSE(Utils::IsPointInsideCollider({0, 0, 5}, nullptr, 10));
}

TEST(Utils, PointerOverInterfaceElements) {
    rt::testing::World world;
    auto* panel = uitest::MakeRect(uitest::MakeCanvas(), "Panel", {0, 0}, {200, 200});
    auto* button = uitest::MakeImage(panel, "Button", {0, 0}, {100, 100})->gameObject();
    button->set_tag("MouseCapture");
    world.Step();

    rt::Input::FeedPointerMove(0, {10, 10});
    world.Step();
    EXPECT_FALSE(Utils::IsPointerOverUIObject(nullptr, false)) << "empty screen";
    EXPECT_FALSE(Utils::IsPointerOverUIObjectWithTag("MouseCapture"));

    // The button covers this point but not {10, 10}. As before, a step follows the fed position
    // before anything is asked about it.
    rt::Input::FeedPointerMove(0, {640, 360});
    world.Step();
    EXPECT_TRUE(Utils::IsPointerOverUIObject(nullptr, false));
    EXPECT_TRUE(Utils::IsPointerOverUIObject(button, false));
    EXPECT_FALSE(Utils::IsPointerOverUIObject(panel, false)) << "the panel itself draws nothing";
    // The second argument extends the match from the object itself to its children, so the same
    // panel gives false above and true here.
    EXPECT_TRUE(Utils::IsPointerOverUIObject(panel, true)) << "its child is hit";
    EXPECT_TRUE(Utils::IsPointerOverUIObjectWithTag("MouseCapture"));
    EXPECT_FALSE(Utils::IsPointerOverUIObjectWithTag("Plate"));
}

TEST(Utils, ShuffleKeepsTheEntriesAndFollowsTheSeed) {
    // Seeds the shared generator and rebuilds 0 to 9 on each call, so the order that comes out
    // depends on the seed alone.
    auto shuffled = [](uint64_t seed) {
        rt::Random::InitState(seed);
        std::vector<int> v(10);
        std::iota(v.begin(), v.end(), 0);
        Utils::Shuffle(v);
        return v;
    };
    auto a = shuffled(7);
    EXPECT_EQ(a, shuffled(7));
    EXPECT_NE(a, shuffled(8));
    // Sorting undoes the shuffle, so a lost or doubled entry would show up as a difference from 0
    // to 9.
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    std::vector<int> empty;
    Utils::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(TimeUtils, DatesConvertBothWays) {
    using namespace std::chrono;
    const auto epoch = TimeUtils::DateTime{};
    EXPECT_DOUBLE_EQ(TimeUtils::GetUnixTime(epoch), 0.0);
    const auto moment = epoch + seconds(1700000000) + milliseconds(250);
    // A quarter of a second is exact in a double at this size, so no slack is needed; the way back
    // may round to clock ticks and gets a microsecond.
    EXPECT_DOUBLE_EQ(TimeUtils::GetUnixTime(moment), 1700000000.25);
    EXPECT_NEAR(std::chrono::duration<double>(TimeUtils::GetDateTime(1700000000.25) - moment).count(), 0.0, 1e-6);
}

TEST(TimeUtils, DurationsFollowTheGameClockNotTheWallClock) {
    rt::testing::World world;
    const double wallNow = TimeUtils::GetUnixTime(std::chrono::system_clock::now());
    const double pressed = TimeUtils::GetCurrentUnixTime();
    EXPECT_NEAR(pressed, wallNow, 5.0) << "a real date";
    // Thirty frames run in far less than half a second of real time, yet the delta must read 30 /
    // 60 = 0.5.
    world.Step(30);
    EXPECT_NEAR(TimeUtils::GetDeltaUnixTimeFromNow(pressed), 0.5, 1e-6) << "exactly the frames' time";
    world.Step(30);
    EXPECT_NEAR(TimeUtils::GetDeltaUnixTimeFromNow(pressed), 1.0, 1e-6);
}

}  // namespace
}  // namespace sushi
