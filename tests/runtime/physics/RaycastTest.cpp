/*
 * Casts rays into small scenes and compares the collider, distance, normal and mesh data of the
 * hits with values worked out by hand. Scenes are mostly queried without a step after they are
 * built, so the tests also need a query to pick up colliders and transforms set just before it.
 * One test takes RaycastAll as the reference for Raycast over random shapes, and another moves
 * objects between queries. The last test needs no scene and checks how a screen point becomes a
 * ray.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "runtime/core/Transform.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Physics.h"
#include "tests/runtime/physics/PhysicsFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace physics_test;

TEST(Raycast, ClosestHitGivesPointNormalAndDistance) {
    rt::testing::World world;
    auto* near = MakeBox("Near", {0, 0, 5});
    MakeBox("Far", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    // The box is 1 deep and centred at z = 5, so its near face lies at 4.5 and looks back along
    // the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    // A box has no mesh triangles, which the hit reports as -1.
    EXPECT_EQ(hit.triangleIndex, -1);
    // The same ray cut to length 4 ends half a unit before the face at 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

TEST(Raycast, AllHitsComeNearestFirst) {
    rt::testing::World world;
    // The boxes are created out of distance order, so results in creation order would fail.
    MakeBox("C", {0, 0, 9});
    MakeBox("A", {0, 0, 3});
    MakeBox("B", {0, 0, 6});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "A");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "B");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "C");
    // The near faces lie at 2.5, 5.5 and 8.5, so a length of 7 reaches A and B but not C.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 7).size(), 2u);
}

TEST(Raycast, LayerMaskAndTriggersSelectWhatIsHit) {
    rt::testing::World world;
    auto* trigger = MakeBox("Trigger", {0, 0, 2});
    trigger->GetComponent<BoxCollider>()->set_isTrigger(true);
    auto* fish = MakeBox("Fish", {0, 0, 4});
    fish->set_layer(Layers::NameToLayer("AquaMain"));
    MakeBox("Wall", {0, 0, 6});
    auto* hidden = MakeBox("Hidden", {0, 0, 1});
    hidden->set_layer(Layers::kIgnoreRaycast);

    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction q;
        const char* first;
    };
    // Hidden, Trigger, Fish and Wall stand at z = 1, 2, 4 and 6, so the first name hit shows which
    // nearer objects the mask and the trigger mode filtered out. In the second row, for example,
    // the mask drops Hidden and Ignore drops Trigger, which leaves Fish in front.
    const Case cases[] = {
        {"default layers hit triggers by default", LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Trigger"},
        {"triggers can be skipped", LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Fish"},
        {"one named layer", LayerMask::GetMask({"AquaMain"}), QueryTriggerInteraction::Collide, "Fish"},
        {"all layers include Ignore Raycast", LayerMask::kAll, QueryTriggerInteraction::Collide, "Hidden"},
        {"Default only, no triggers", LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Ignore, "Wall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.q));
        EXPECT_EQ(hit.collider->gameObject()->name(), c.first);
    }
    // The call below passes no trigger mode and so follows this setting; its first hit moves from
    // Trigger to the Fish behind it.
    Physics::set_queriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Fish");
}

TEST(Raycast, RayStartingInsideAClosedColliderDoesNotHitIt) {
    rt::testing::World world;
    auto* box = MakeBox("Box", {0, 0, 0}, {2, 2, 2});
    auto* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->set_radius(1);
    ball->transform()->set_position({0, 0, 10});
    auto* cube = GameObject::Create("Cube");
    cube->transform()->set_position({0, 0, 20});
    cube->AddComponent<MeshCollider>()->set_sharedMesh(CubeMesh());
    auto* pill = GameObject::Create("Pill");
    pill->transform()->set_position({0, 0, 25});
    pill->AddComponent<Rigidbody>()->set_useGravity(false);
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->set_radius(0.3f);
    capsule->set_height(2);
    // Direction 2 lays the capsule along z. With height 2 around z = 25 it spans 24 to 26, and the
    // cap's sphere is centred at 25.7 with radius 0.3, so an origin at 25.9 is inside the rounded
    // end.
    capsule->set_direction(2);
    MakeBox("Beyond", {0, 0, 30});

    struct Case {
        const char* what;
        Vec3 origin;
        const char* notHit;
    };
    const Case cases[] = {
        {"box", {0, 0, 0}, "Box"},
        {"sphere", {0, 0, 10}, "Ball"},
        {"closed mesh", {0, 0, 20}, "Cube"},
        {"capsule on a body, near its tip", {0, 0, 25.9f}, "Pill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hits = Physics::RaycastAll(c.origin, {0, 0, 1}, 100);
        ASSERT_FALSE(hits.empty());
        // Only the collider around the origin must be absent; others further along the ray may be
        // hit.
        for (auto& h : hits) EXPECT_NE(h.collider->gameObject()->name(), c.notHit);
        // Reaching the last box shows that the ray went on through the shape it started in, and
        // did not merely find nothing.
        EXPECT_EQ(hits.back().collider->gameObject()->name(), "Beyond");
    }
    // The inside test of points: a ray towards the bounds' centre hits the collider only from outside.
    auto towardsCentre = [&](const Vec3& p) {
        // The bounds are those of the 2 x 2 x 2 box at the origin. From (3, 0, 0) the ray meets
        // the face at x = 1 after 2 units, while (0.2, 0.1, 0) already lies inside and must not
        // report the box.
        Bounds b = box->GetComponent<BoxCollider>()->bounds();
        for (auto& h : Physics::RaycastAll(p, b.center - p, 5))
            if (h.collider == box->GetComponent<BoxCollider>()) return true;
        return false;
    };
    EXPECT_FALSE(towardsCentre({0.2f, 0.1f, 0}));
    EXPECT_TRUE(towardsCentre({3, 0, 0}));
}

// The closest hit skips the shapes the nearest hit rules out; it must still be the nearest of all.
TEST(Raycast, ClosestHitIsTheNearestOfAllHits) {
    rt::testing::World world;
    // A fixed seed repeats the same scene and rays on each run, so a failing round can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < 60; ++i) {
        auto* go = GameObject::Create("Shape" + std::to_string(i));
        go->transform()->set_position({u(rng) * 3, u(rng) * 3, u(rng) * 3});
        // The last component is at least 0.5, so the quaternion cannot have zero length when it is
        // normalised.
        go->transform()->set_rotation(glm::normalize(Quat(u(rng), u(rng), u(rng), u(rng) + 1.5f)));
        // Capsules and spheres get a body and boxes do not, so the rays meet both kinds: 40 shapes
        // with a body and 20 without.
        if (i % 3 != 2) go->AddComponent<Rigidbody>()->set_useGravity(false);
        switch (i % 3) {
            case 0: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->set_radius(0.2f + 0.3f * std::abs(u(rng)));
                // The height is at least 1 and the radius at most 0.5, so the height never drops
                // below the diameter.
                c->set_height(1 + 2 * std::abs(u(rng)));
                c->set_direction(2);
                break;
            }
            case 1: go->AddComponent<SphereCollider>()->set_radius(0.3f + 0.5f * std::abs(u(rng))); break;
            default: go->AddComponent<BoxCollider>()->set_size({1 + u(rng) * 0.5f, 1, 1 + u(rng) * 0.5f}); break;
        }
    }
    auto shapes = Object::FindAllOfType<Collider>();
    int hits = 0, fromInside = 0;
    for (int r = 0; r < 400; ++r) {
        // Half the rays start at a shape's centre, as a fish looks out of its own body.
        Vec3 origin{u(rng) * 4, u(rng) * 4, u(rng) * 4};
        if (r % 2 == 0) {
            // r / 2 runs from 0 to 199 over the 60 shapes, so each centre serves as an origin at
            // least three times. The shape around that origin must not be reported.
            origin = shapes[static_cast<size_t>(r / 2) % shapes.size()]->transform()->position();
            ++fromInside;
        }
        const Vec3 dir = glm::normalize(Vec3(u(rng), u(rng), u(rng)) + Vec3(0, 0, 0.01f));
        const float length = 4 + 16 * std::abs(u(rng));
        SCOPED_TRACE(r);
        auto all = Physics::RaycastAll(origin, dir, length);
        RaycastHit hit;
        const bool any = Physics::Raycast(origin, dir, hit, length);
        // Both queries must agree on a miss too; this also makes the front() calls below valid,
        // since a hit then means a non-empty list.
        ASSERT_EQ(any, !all.empty());
        if (!any) continue;
        ++hits;
        EXPECT_EQ(hit.collider, all.front().collider);
        EXPECT_FLOAT_EQ(hit.distance, all.front().distance);
        // A distance of 0 would mean that a shape enclosing the origin was reported.
        EXPECT_NE(hit.distance, 0.0f);
    }
    // Keeps the test from passing on rays that nearly all miss, as missed rounds skip the
    // comparisons.
    EXPECT_GT(hits, 100);
    EXPECT_EQ(fromInside, 200);
}

// Queries sync only what moved since the last one; every kind of move must still be seen.
TEST(Raycast, EachQuerySeesEveryMoveSinceTheLast) {
    rt::testing::World world;
    auto* wall = MakeBox("Wall", {0, 0, 50});
    auto* holder = GameObject::Create("Holder");
    auto* held = MakeBox("Held", {3, 0, 10});
    held->transform()->SetParent(holder->transform());
    auto* body = MakeBall("Body", {-3, 0, 10});
    body->GetComponent<Rigidbody>()->set_useGravity(false);
    auto* limb = MakeBox("Limb", {-3, 0, 12}, {0.5f, 0.5f, 0.5f});
    limb->transform()->SetParent(body->transform());
    // The only step of the test. The moves below are followed directly by a query, which has to
    // notice them without the help of a simulation step.
    world.Step(1);

    struct Case {
        const char* what;
        std::function<void()> move;
        Vec3 origin;
        const char* first;  // along +z from the origin
    };
    // The rows share one scene and must run in this order, since later ones build on earlier
    // moves. The body teleports to (6, 0, 10), so its child at local (0, 3, 0) is expected on the
    // ray at x = 6, y = 3, and the wall at local (0, -3, 0) on the one at y = -3.
    const Case cases[] = {
        {"a static collider moved", [&] { wall->transform()->set_position({0, 8, 5}); }, {0, 8, 0}, "Wall"},
        {"its parent moved it", [&] { holder->transform()->set_position({-3, 0, 0}); }, {0, 0, 0}, "Held"},
        {"a body teleported", [&] { body->transform()->set_position({6, 0, 10}); }, {6, 0, 0}, "Body"},
        {"a body's child moved within it", [&] { limb->transform()->set_localPosition({0, 3, 0}); }, {6, 3, 0}, "Limb"},
        {"a collider taken under a body",
         [&] {
             wall->transform()->SetParent(body->transform());
             wall->transform()->set_localPosition({0, -3, 0});
         },
         {6, -3, 0}, "Wall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit, 100));
        EXPECT_EQ(hit.collider->gameObject()->name(), c.first);
    }
}

TEST(Raycast, MeshHitGivesTriangleAndBothTextureCoordinates) {
    rt::testing::World world;
    auto* quad = GameObject::Create("Quad");
    quad->transform()->set_position({10, 0, 0});
    // With scale 2 and the quad at x = 10, the world point (10.5, 0, -0.5) is local (0.25, 0,
    // -0.25). The uv checks thus fail if the hit is not taken back into local space.
    quad->transform()->set_localScale({2, 2, 2});
    auto* mc = quad->AddComponent<MeshCollider>();
    mc->set_sharedMesh(QuadMesh());

    RaycastHit hit;
    // Local (0.25, 0, -0.25) → uv0 (0.75, 0.25), uv1 half of it.
    ASSERT_TRUE(Physics::Raycast({10.5f, 5, -0.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord2.x, 0.375f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord2.y, 0.125f, 1e-3f);
    // This is local (-0.25, 0, 0.25), where x < z, so the second triangle is hit.
    ASSERT_TRUE(Physics::Raycast({9.5f, 5, 0.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.triangleIndex, 1);
    // From behind, the quad is not there.
    EXPECT_FALSE(Physics::Raycast({10, -5, 0}, {0, 1, 0}, hit));

    // The convex form still reports the mesh triangle and its coordinates.
    mc->set_convex(true);
    ASSERT_TRUE(Physics::Raycast({10.5f, 5, -0.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 0.02f);
}

TEST(Raycast, DegenerateQueriesFindNothing) {
    rt::testing::World world;
    // The box stands in the ray's path, so the misses come from the zero direction or the length;
    // the last query hits it with an infinite length.
    MakeBox("Box", {0, 0, 3});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity));
}

TEST(Ray, ThroughTheScreenCentreLooksAlongTheCamera) {
    // Identity view, a symmetric projection: the centre ray runs down the view axis.
    Mat4 proj = glm::perspective(glm::radians(60.0f), 2.0f, 0.3f, 100.0f);
    // Half of 800 x 400 is the centre, and the aspect of 2 matches that size. The origin is
    // expected on the near plane at 0.3; the absolute values accept either sign of z.
    Ray r = Ray::FromScreenPoint({400, 200}, {800, 400}, proj);
    EXPECT_NEAR(r.direction.x, 0, 1e-4f);
    EXPECT_NEAR(r.direction.y, 0, 1e-4f);
    EXPECT_NEAR(std::abs(r.direction.z), 1, 1e-4f);
    EXPECT_NEAR(std::abs(r.origin.z), 0.3f, 1e-3f);
    Ray right = Ray::FromScreenPoint({800, 200}, {800, 400}, proj);
    // At the right edge x / |z| is 2 * tan(30°), about 1.15, which normalises to about 0.76.
    EXPECT_GT(right.direction.x, 0.5f);
}
