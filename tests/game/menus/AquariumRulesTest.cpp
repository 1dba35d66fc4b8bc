#include <gtest/gtest.h>

#include <cmath>

#include "game/menus/AquariumFishProvider.h"
#include "game/menus/AquariumUIHandler.h"
#include "runtime/core/Random.h"
#include "runtime/scene/SceneManager.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using Dir = AquariumFish::SwimDirection;

// A first scene that stays put: the real splash moves on to the start screen by itself and
// would take these loose fish with it.
void BootOnAStillScene(rt::testing::World& world) {
    world.engine().Scenes().RegisterBuiltIn(0, "Still", [](rt::Scene& s) {
        rt::GameObject::Create("Still", &s);
        return true;
    });
    world.Boot();
}

TEST(AquariumSchool, RowsGrowByOneAndAlternateAroundTheLeader) {
    const int factors[] = {0, -1, 1, -2, 2, -3, 3};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(AquariumFishProvider::VerticalFactor(i), factors[i]) << i;

    rt::Random::InitState(7);
    const rt::Vec3 size{1, 2, 4};
    const auto offsets = AquariumFishProvider::SchoolOffsets(size, 5);
    ASSERT_EQ(offsets.size(), 5u);
    // Rows of 2 then 3: the first row sits half a length behind, the next one a length further.
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(offsets[i].z, size.z * 0.45f) << i;
    for (int i = 2; i < 5; ++i) {
        EXPECT_GE(offsets[i].z, size.z * 0.8f + size.z * 0.45f - 1e-4f) << i;
        EXPECT_LE(offsets[i].z, size.z * 1.0f + size.z * 0.45f + 1e-4f) << i;
    }
    // Even rows are lifted by half a height; position 0 of a row is level, 1 below, 2 above.
    EXPECT_FLOAT_EQ(offsets[0].y, size.y * 0.5f);
    EXPECT_LT(offsets[1].y, size.y * 0.5f);
    EXPECT_FLOAT_EQ(offsets[2].y, 0.0f);
    EXPECT_LT(offsets[3].y, 0.0f);
    EXPECT_GT(offsets[4].y, 0.0f);
    for (const auto& o : offsets) EXPECT_LE(std::abs(o.x), size.x * 0.8f + 1e-4f);

    // The same seed lays out the same school.
    rt::Random::InitState(7);
    const auto again = AquariumFishProvider::SchoolOffsets(size, 5);
    for (size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(offsets[i], again[i]) << i;
}

TEST(AquariumLight, DimsWithDepthAndIsOffFromEightyPercentDown) {
    struct Case { const char* what; float depth, waterDepth, expected; };
    const Case cases[] = {
        {"at the surface: full", 0, 30, 1.2f},
        {"halfway to the dark", 12, 30, 0.6f},
        {"at 80 % of the tank: off", 24, 30, 0},
        {"below that: still off", 29, 30, 0},
        {"above the surface counts as the surface", -3, 30, 1.2f},
        {"a tank of no depth never darkens", 5, 0, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float v = AquariumFishProvider::LightIntensity(c.depth, c.waterDepth, 1.2f);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_NEAR(v, c.expected, 1e-5f);
    }
}

TEST(AquariumSwim, OrbitStepsDepthBandsAndRangeLimits) {
    const auto [lo, hi] = AquariumFish::DepthBand(0, 30, 0.6f, 0.2f);
    EXPECT_FLOAT_EQ(lo, -18);
    EXPECT_FLOAT_EQ(hi, -6);

    // A step along the circle keeps the radius and the height and goes the way of the sign.
    const rt::Vec3 p{4, -3, 0};
    const rt::Vec3 cw = AquariumFish::OrbitGoal(p, 4, 1, Dir::Clockwise);
    const rt::Vec3 acw = AquariumFish::OrbitGoal(p, 4, 1, Dir::Anticlockwise);
    EXPECT_NEAR(glm::length(rt::Vec3(cw.x, 0, cw.z)), 4, 1e-4f);
    EXPECT_FLOAT_EQ(cw.y, -3);
    EXPECT_LT(cw.z, 0);   // about +Y, left-handed: +x turns toward -z
    EXPECT_GT(acw.z, 0);
    EXPECT_NEAR(AquariumFish::OrbitAngle(cw), 360 - 0.25f * rt::math::kRad2Deg, 1e-2f);
    // Off the circle, the goal is pulled onto it.
    const rt::Vec3 far = AquariumFish::OrbitGoal({8, 0, 0}, 4, 0, Dir::Clockwise);
    EXPECT_NEAR(far.x, 4, 1e-5f);

    // A circle of no size, or a fish on the axis, gives a finite goal.
    for (float radius : {0.0f, -1.0f, NAN}) {
        const rt::Vec3 g = AquariumFish::OrbitGoal(p, radius, 1, Dir::Clockwise);
        EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) << radius;
    }
    const rt::Vec3 onAxis = AquariumFish::OrbitGoal({0, 1, 0}, 3, 1, Dir::Clockwise);
    EXPECT_EQ(onAxis, rt::Vec3(0, 1, 0));

    // Just past 0 going clockwise, the angle reads 359.7.
    const float pastZero = AquariumFish::OrbitAngle({1, 0, -0.005f});
    EXPECT_NEAR(pastZero, 359.7f, 0.05f);
    struct Case { const char* what; float angle; Dir dir; float min, max; bool turns; };
    const Case cases[] = {
        {"anticlockwise at the upper limit", 120, Dir::Anticlockwise, 30, 120, true},
        {"anticlockwise below it", 119, Dir::Anticlockwise, 30, 120, false},
        {"clockwise at the lower limit", 30, Dir::Clockwise, 30, 120, true},
        {"clockwise above it", 31, Dir::Clockwise, 30, 120, false},
        {"clockwise at the upper limit swims away from it", 120, Dir::Clockwise, 30, 120, false},
        {"anticlockwise below the lower limit swims into the range", 10, Dir::Anticlockwise, 30, 120, false},
        {"clockwise just past a lower limit of 0", pastZero, Dir::Clockwise, 0, 90, true},
        {"anticlockwise just past 0 swims back into the range", pastZero, Dir::Anticlockwise, 0, 90, false},
        {"clockwise inside a range from 0", 45, Dir::Clockwise, 0, 90, false},
        {"anticlockwise just past 90", 90.5f, Dir::Anticlockwise, 0, 90, true},
        {"clockwise inside a range wider than half the circle", 220, Dir::Clockwise, 30, 300, false},
        {"anticlockwise inside it", 100, Dir::Anticlockwise, 30, 300, false},
        {"anticlockwise past its upper limit", 301, Dir::Anticlockwise, 30, 300, true},
        {"the whole circle has no limit", 0, Dir::Clockwise, 0, 360, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AquariumFish::ReachesRangeLimit(c.angle, c.dir, c.min, c.max), c.turns);
    }
    EXPECT_NEAR(AquariumFish::Approach({0, 0, 0}, {10, 0, 0}, 0.02f).x, 0.2f, 1e-6f);
    EXPECT_EQ(AquariumFish::Approach({0, 0, 0}, {10, 0, 0}, 5), rt::Vec3(10, 0, 0));
}

TEST(AquariumCamera, GuideFollowsTheRelativeHeightAndDragsStayFinite) {
    struct Case { const char* what; float y; OperationGuideType type; bool reversed; };
    const Case cases[] = {
        {"near the top", -1, OperationGuideType::AquariumSwipe, false},
        {"near the bottom", -30, OperationGuideType::AquariumSwipe, true},
        {"in the middle", -15, OperationGuideType::AquariumSwipeDownUp, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [type, reversed] = AquariumUIHandler::SwipeGuideFor(c.y, -30.72f, 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(reversed, c.reversed);
    }
    // Two readings in one frame, or a screen reporting no density, still give a finite push.
    EXPECT_TRUE(std::isfinite(AquariumUIHandler::MoveAmount(40, 0, 1, 0.15f)));
    EXPECT_FLOAT_EQ(AquariumUIHandler::MoveAmount(30, 0.5f, 0, 0.15f), 0.15f * 60);
    EXPECT_FLOAT_EQ(AquariumUIHandler::MoveAmount(30, 0.5f, 2, 0.15f), 0.15f * 30);
    EXPECT_LT(AquariumUIHandler::MoveAmount(-30, 0.5f, 1, 0.15f), 0);
}

TEST(AquariumFish, MirroredAtCreationWhenAnticlockwiseAndAgainAtEveryReversal) {
    rt::testing::World world;
    BootOnAStillScene(world);
    for (Dir start : {Dir::Anticlockwise, Dir::Clockwise}) {
        SCOPED_TRACE(static_cast<int>(start));
        auto* go = rt::GameObject::Create("Fish");
        go->SetActive(false);
        auto* fish = go->AddComponent<AquariumFish>();
        fish->fixedSwimDirection = start;
        fish->scaleOnSwimDirectionChanged = {-1, 1, 1};
        go->SetActive(true);
        const float first = start == Dir::Anticlockwise ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, first);
        fish->SetSwimDirection(start == Dir::Clockwise ? Dir::Anticlockwise : Dir::Clockwise);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, -first);
        fish->SetSwimDirection(start);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, first);
        rt::Destroy(go);
    }
    // A factor of zero would flatten the fish for good: it is not applied.
    auto* go = rt::GameObject::Create("Flat");
    go->SetActive(false);
    auto* fish = go->AddComponent<AquariumFish>();
    fish->fixedSwimDirection = Dir::Anticlockwise;
    fish->scaleOnSwimDirectionChanged = {0, 1, 1};
    go->SetActive(true);
    EXPECT_EQ(go->transform()->localScale(), rt::Vec3(1, 1, 1));
}

}  // namespace
}  // namespace sushi

namespace sushi {
namespace {

TEST(AquariumFish, OutOfSightSteersEveryEleventhFrameAndNotAtAllWhenCaught) {
    rt::testing::World world;
    BootOnAStillScene(world);
    auto* go = rt::GameObject::Create("Fish");
    go->SetActive(false);
    go->AddComponent<rt::Rigidbody>()->set_useGravity(false);
    auto* fish = go->AddComponent<AquariumFish>();
    fish->WaterDepth = 10;
    fish->waterDepth1 = 0.2f;
    fish->waterDepth2 = 0.4f;
    fish->orbitRadius = 3;
    go->SetActive(true);
    world.Step(1);  // Start
    const int before = fish->SteeredFrames();
    world.Step(33);
    EXPECT_EQ(fish->SteeredFrames() - before, 3);
    const rt::Vec3 p = go->transform()->localPosition();
    EXPECT_NEAR(glm::length(rt::Vec3(p.x, 0, p.z)), 3, 0.5f);
    EXPECT_GE(p.y, -4.1f);
    EXPECT_LE(p.y, -1.9f);

    fish->OnCaught();
    const int caughtAt = fish->SteeredFrames();
    world.Step(60);
    EXPECT_EQ(fish->SteeredFrames(), caughtAt);
    EXPECT_GT(go->transform()->position().y, 40);
    world.Step(150);  // released after three seconds, on the far side of the tank
    EXPECT_FALSE(fish->IsCaught());
    EXPECT_NEAR(go->transform()->localPosition().x, -p.x, 0.5f);
}

}  // namespace
}  // namespace sushi
