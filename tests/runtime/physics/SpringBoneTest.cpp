/*
 * Runs a SpringBone on a chain of three objects and checks the tip after a number of steps.
 * MakeChain builds the upright chain and hands back its ends; the tests then move the root, change
 * the spring's settings or destroy it. At rest the tip stands 0.6 above the root, and the expected
 * positions derive from that.
 */
#include <gtest/gtest.h>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/physics/SpringBone.h"
#include "tests/support/World.h"

using namespace rt;

namespace {

// Three bones standing up from the root, 0.2 apart, with a tip object at the end.
SpringBone* MakeChain(GameObject*& root, GameObject*& tip) {
    root = GameObject::Create("Root");
    Transform* parent = root->transform();
    for (int i = 0; i < 3; ++i) {
        auto* b = GameObject::Create("Bone");
        b->transform()->SetParent(parent, false);
        b->transform()->set_localPosition({0, 0.2f, 0});
        parent = b->transform();
    }
    tip = parent->gameObject();
    // Added last, when all three bones already hang under the root.
    return root->AddComponent<SpringBone>();
}

}  // namespace

TEST(SpringBone, LagsBehindAMoveAndSpringsBack) {
    rt::testing::World world;
    GameObject *root, *tip;
    auto* spring = MakeChain(root, tip);
    world.Step(2);
    EXPECT_EQ(spring->boneCount(), 3);
    // The root travels 1.0 in 50 steps. A rigid chain would have its tip at x = 1, so a value
    // below 0.95 proves a lag.
    for (int i = 1; i <= 50; ++i) {
        root->transform()->set_position({0.02f * static_cast<float>(i), 0, 0});
        world.Step(1);
    }
    EXPECT_LT(tip->transform()->position().x, 0.95f) << "the tip trails behind";
    EXPECT_GT(glm::length(tip->transform()->position() - root->transform()->position()), 0.45f) << "bent, not folded";
    world.Step(240);
    EXPECT_NEAR(tip->transform()->position().x, 1.0f, 0.01f);
    EXPECT_NEAR(tip->transform()->position().y, 0.6f, 0.01f);
}

TEST(SpringBone, GravitySagsAndCollidersPushTheTipAway) {
    rt::testing::World world;
    GameObject *root, *tip;
    auto* spring = MakeChain(root, tip);
    spring->stiffness = 2;
    // Gravity points sideways, across the upright chain, so sagging shows as negative z.
    spring->gravity = Vec3(0, 0, -9.81f);
    world.Step(180);
    EXPECT_LT(tip->transform()->position().z, -0.05f) << "pulled along gravity";

    rt::testing::World world2;
    // Overwrites root and tip, so the checks below read the second chain.
    auto* spring2 = MakeChain(root, tip);
    auto* ball = GameObject::Create("Ball");
    // The ball's centre is only 0.02 above the resting tip, so the two overlap from the start.
    ball->transform()->set_position({0, 0.62f, 0});
    ball->AddComponent<SphereCollider>()->set_radius(0.1f);
    spring2->colliders.push_back(ball->GetComponent<SphereCollider>());
    spring2->hitRadius = 0.05f;
    // A small nudge so the tip slides off the ball instead of balancing on it.
    root->transform()->set_position({0.01f, 0, 0});
    world2.Step(60);
    float gap = glm::length(tip->transform()->position() - ball->transform()->position());
    // Ball radius 0.1 plus hit radius 0.05 gives the least gap, less 0.01 of tolerance.
    EXPECT_GE(gap, 0.15f - 0.01f);
}

TEST(SpringBone, DestroyingItLeavesTheBonesWhereTheyAre) {
    rt::testing::World world;
    GameObject *root, *tip;
    auto* spring = MakeChain(root, tip);
    world.Step(2);
    root->transform()->set_position({1, 0, 0});
    world.Step(3);
    Vec3 at = tip->transform()->position();
    Destroy(spring);
    world.Step(30);
    EXPECT_NEAR(glm::length(tip->transform()->position() - at), 0, 1e-5f);
}
