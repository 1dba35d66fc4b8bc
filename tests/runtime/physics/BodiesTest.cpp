/*
 * Moves rigid bodies and colliders about in small worlds and checks where they end up, how fast
 * they go, and what rays and triggers report. State passes both ways between a transform and its
 * body: a step writes the simulated pose to the transform, and a transform moved by hand carries
 * the body with it. Tests that change gravity do so after making their World, through static
 * Physics calls. A step of the world is taken as a sixtieth of a second in the figures below.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Engine.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Physics.h"
#include "tests/runtime/physics/PhysicsFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace physics_test;

TEST(Rigidbody, FallingBodyComesToRestOnABox) {
    rt::testing::World world;
    MakeGround();
    auto* ball = MakeBall("Ball", {0, 3, 0});
    world.Step(180);
    // The ball's radius is 0.5 and the ground's top is at 0. The drop takes about 0.7 s of the 3 s
    // simulated, so the rest of the time is for settling.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(ball->GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST(Rigidbody, ChildCollidersJoinTheParentBody) {
    rt::testing::World world;
    MakeGround();
    auto* body = GameObject::Create("Body");
    body->transform()->set_position({0, 2, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    auto* leg = MakeBox("Leg", {0, 0, 0}, {0.2f, 1, 0.2f});
    leg->transform()->SetParent(body->transform(), false);
    // The leg is 1 tall and centred half a metre down, so it reaches from the body's origin to 1
    // below it. It has no body of its own and must be taken up by the parent's.
    leg->transform()->set_localPosition({0, -0.5f, 0});
    world.Step(120);
    // The leg is what stands on the ground: the body's origin rests a leg's length above it.
    EXPECT_NEAR(body->transform()->position().y, 1.0f, 0.05f);
    EXPECT_EQ(leg->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    RaycastHit hit;
    // At a height of 0.5 the ray runs above the ground and meets the leg's side. The hit names the
    // child's collider but the parent's body.
    ASSERT_TRUE(Physics::Raycast({2, 0.5f, 0}, {-1, 0, 0}, hit, 5));
    EXPECT_EQ(hit.collider, leg->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), rb);
}

TEST(Rigidbody, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        const char* what;
        ForceMode mode;
        bool torque;
        Vec3 expect;  // after one step of 0.02 s, mass 2, no gravity
    };
    // With a push of 4, a mass of 2 and a step of 0.02 s, the rows come to 0.04, 0.08, 2 and 4
    // m/s, and the last to 4 rad/s. They lie far enough apart that mixing up two linear modes
    // fails.
    const Case cases[] = {
        {"force: a = F / m over the step", ForceMode::Force, false, {0.02f * 4 / 2, 0, 0}},
        {"acceleration: a over the step, mass ignored", ForceMode::Acceleration, false, {0.02f * 4, 0, 0}},
        {"impulse: F / m at once", ForceMode::Impulse, false, {4.0f / 2, 0, 0}},
        {"velocity change: at once, mass ignored", ForceMode::VelocityChange, false, {4, 0, 0}},
        {"angular velocity change", ForceMode::VelocityChange, true, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        Physics::set_gravity({0, 0, 0});
        auto* go = MakeBall("B", {0, 0, 0});
        auto* rb = go->GetComponent<Rigidbody>();
        rb->set_mass(2);
        rb->set_angularDrag(0);
        // The drag is off and the limit well above 4 rad/s, so neither can trim the angular
        // result.
        rb->set_maxAngularVelocity(100);
        if (c.torque)
            rb->AddTorque({4, 0, 0}, c.mode);
        else
            rb->AddForce({4, 0, 0}, c.mode);
        // The frame is run directly, because the length of the step is part of the expected force
        // and acceleration.
        world.engine().Frame(0.02);
        Vec3 v = c.torque ? rb->angularVelocity() : rb->velocity();
        EXPECT_NEAR(v.x, c.expect.x, 1e-3f);
        EXPECT_NEAR(v.y, 0, 1e-4f);
    }
}

TEST(Rigidbody, RelativeTorqueTurnsAboutTheBodysOwnAxis) {
    rt::testing::World world;
    Physics::set_gravity({0, 0, 0});
    auto* go = MakeBall("B", {0, 0, 0});
    go->transform()->set_rotation(math::Euler(0, 0, 90));  // own up is world -x
    auto* rb = go->GetComponent<Rigidbody>();
    rb->set_angularDrag(0);
    // The quarter turn about z takes the body's own up to world -x, so 2 about its own up must
    // read as -2 about world x.
    rb->AddRelativeTorque({0, 2, 0}, ForceMode::VelocityChange);
    world.engine().Frame(0.02);
    EXPECT_NEAR(rb->angularVelocity().x, -2, 1e-3f);
}

TEST(Rigidbody, InfiniteDragHoldsTheBodyUntilDragIsRestored) {
    rt::testing::World world;
    auto* go = MakeBall("B", {0, 5, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->set_drag(Rigidbody::kInfinity);
    rb->set_angularDrag(Rigidbody::kInfinity);
    rb->set_angularVelocity({0, 3, 0});
    world.Step(30);
    // Half a second of free fall would have taken the body about 1.2 m down.
    EXPECT_FLOAT_EQ(go->transform()->position().y, 5);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 0, 1e-3f);
    // Exactly zero: no speed may build up while the body is held, or it would leap when the drag
    // is restored.
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));
    rb->set_drag(0);
    rb->set_angularDrag(0.05f);
    world.Step(30);
    EXPECT_LT(go->transform()->position().y, 4.0f);
}

TEST(Rigidbody, FrozenRotationIgnoresTorque) {
    rt::testing::World world;
    Physics::set_gravity({0, 0, 0});
    auto* go = MakeBall("B", {0, 0, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    // Rotation about y stays free, so the same torque must still turn the body that way. That
    // tells a frozen axis from a torque that was lost.
    rb->set_constraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
    world.Step(5);
    Vec3 w = rb->angularVelocity();
    EXPECT_NEAR(w.x, 0, 1e-5f);
    EXPECT_NEAR(w.z, 0, 1e-5f);
    EXPECT_GT(w.y, 0.1f);
}

TEST(Rigidbody, SleepingBodyHangsUntilWoken) {
    rt::testing::World world;
    auto* go = MakeBall("B", {0, 5, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    // One step first, so that the body is already being simulated when it is put to sleep.
    world.Step(1);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // Gravity is on and nothing is below the ball, so only sleep can keep it in the air.
    world.Step(30);
    EXPECT_TRUE(rb->IsSleeping());
    float y = go->transform()->position().y;
    rb->WakeUp();
    world.Step(30);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(go->transform()->position().y, y - 0.5f);
}

TEST(Rigidbody, SleepThenMadeDynamicStaysAsleep) {
    // Freezing pieces: velocity zeroed, put to sleep, then made non-kinematic.
    rt::testing::World world;
    auto* go = MakeBall("B", {0, 5, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->set_isKinematic(true);
    world.Step(2);
    rb->set_velocity({0, 0, 0});
    rb->Sleep();
    // The change to a dynamic body must not wake it. Awake, it would fall about half a metre in
    // the 20 steps that follow.
    rb->set_isKinematic(false);
    world.Step(20);
    EXPECT_NEAR(go->transform()->position().y, 5, 1e-4f);
}

TEST(Rigidbody, AKinematicBodyMovedByItsTransformIsLetGoAtRest) {
    // Carried by a finger at 12 m/s and let go mid-move: it falls from where it is.
    rt::testing::World world;
    auto* go = MakeBall("B", {0, 5, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->set_isKinematic(true);
    world.Step(2);
    for (int i = 0; i < 10; ++i) {
        go->transform()->set_position(go->transform()->position() + Vec3(0.2f, 0, 0));
        world.Step(1);
    }
    const float letGo = go->transform()->position().x;
    // Moves of 0.2 m a step must not turn into speed at this switch. At 12 m/s the body would
    // drift 6 m in the next half second, and only 0.01 m is allowed.
    rb->set_isKinematic(false);
    world.Step(30);
    EXPECT_NEAR(go->transform()->position().x, letGo, 0.01f);
    EXPECT_LT(go->transform()->position().y, 4.5f) << "it falls";
    EXPECT_NEAR(rb->angularVelocity().y, 0, 1e-4f);
}

TEST(Rigidbody, KinematicBodyFollowsATurningParent) {
    rt::testing::World world;
    auto* table = GameObject::Create("Turntable");
    auto* plate = MakeBall("Plate", {0, 0, 0}, 0.3f);
    plate->GetComponent<Rigidbody>()->set_isKinematic(true);
    plate->transform()->SetParent(table->transform(), false);
    // The plate starts on +x and the sensor sits on -z at the same distance of 2 from the axis, so
    // only the table's turning can bring them together.
    plate->transform()->set_localPosition({2, 0, 0});
    auto* sensor = MakeBox("Sensor", {0, 0, -2}, {0.5f, 0.5f, 0.5f});
    sensor->GetComponent<BoxCollider>()->set_isTrigger(true);
    auto* rec = sensor->AddComponent<Recorder>();
    world.Step(2);
    EXPECT_EQ(rec->Count("TriggerEnter:Plate"), 0);
    // A quarter turn about up (left-handed: +90 degrees takes +x to -z).
    for (int i = 0; i < 30; ++i) {
        // 30 turns of 3 degrees make the 90. The plate's own transform is never written, so its
        // body must pick the move up from its parent.
        table->transform()->Rotate({0, 3, 0});
        world.Step(1);
    }
    world.Step(2);
    // Exactly one: the plate stays inside for the last steps, and staying must not count as
    // entering again.
    EXPECT_EQ(rec->Count("TriggerEnter:Plate"), 1);
    Vec3 p = plate->GetComponent<Rigidbody>()->position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.z, -2, 1e-3f);
    RaycastHit hit;
    // Triggers are ignored because the sensor fills the same spot, and the hit has to be the
    // plate.
    ASSERT_TRUE(Physics::Raycast({0, 3, -2}, {0, -1, 0}, hit, 10, LayerMask::kAll, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), plate);
}

TEST(Rigidbody, TeleportingADynamicBodyMovesIt) {
    rt::testing::World world;
    Physics::set_gravity({0, 0, 0});
    auto* go = MakeBall("B", {0, 0, 0});
    world.Step(2);
    // The body has been simulated already, so this checks that its old pose does not overwrite the
    // new position on the next step.
    go->transform()->set_position({5, 0, 0});
    world.Step(2);
    EXPECT_NEAR(go->GetComponent<Rigidbody>()->position().x, 5, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, 5, 1e-4f);
}

TEST(Rigidbody, CentreOfMassFollowsAnOffsetCollider) {
    rt::testing::World world;
    Physics::set_gravity({0, 0, 0});
    auto* go = GameObject::Create("B");
    auto* rb = go->AddComponent<Rigidbody>();
    go->AddComponent<BoxCollider>()->set_center({1, 0, 0});
    // No step has run yet: the centre of mass is brought up to date as soon as the collider is
    // added.
    EXPECT_NEAR(rb->centerOfMass().x, 1, 1e-4f);
    // A centre set by hand takes the place of the one worked out from the collider.
    rb->set_centerOfMass({0, 0, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0, 1e-4f);
    // Spun about its own origin, the box's centre circles it.
    rb->set_angularVelocity({0, 1, 0});
    world.engine().Frame(0.02);
    EXPECT_NEAR(go->transform()->position().x, 0, 1e-3f);
}

TEST(Rigidbody, ContinuousFlagStopsAFastBodyAtAThinWall) {
    rt::testing::World world;
    Physics::set_gravity({0, 0, 0});
    MakeBox("Wall", {0, 0, 5}, {4, 4, 0.05f});
    auto* go = MakeBall("Bullet", {0, 0, 0}, 0.1f);
    auto* rb = go->GetComponent<Rigidbody>();
    // At 200 m/s the ball covers about 3.3 m a step. Tested only at the end of each step it would
    // go from 3.3 to 6.7 and miss the wall at 5, so the path between has to be checked.
    rb->set_collisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    rb->set_velocity({0, 0, 200});
    world.Step(30);
    EXPECT_LT(go->transform()->position().z, 5);
}

TEST(MeshCollider, ConcaveMeshOnAMovingBodyFallsBackToItsHull) {
    rt::testing::World world;
    MakeGround();
    auto* go = GameObject::Create("Piece");
    go->transform()->set_position({0, 2, 0});
    go->AddComponent<Rigidbody>();
    go->AddComponent<MeshCollider>()->set_sharedMesh(CubeMesh());
    world.Step(120);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "convex hull"));
    // The hull of a cube is the cube itself, so the fallback shape must come to rest just as the
    // mesh would.
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.05f);
}

TEST(MeshCollider, BadMeshIsRefusedWithAWarning) {
    struct Case {
        const char* what;
        std::vector<Vec3> positions;
        std::vector<uint32_t> indices;
        const char* message;
    };
    // Every row must be refused for its own reason: an index with no vertex, indices that do not
    // make whole triangles, nothing at all, and a coordinate that is not a number.
    const Case cases[] = {
        {"index past the end", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}, "past the last position"},
        {"not triangles", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "multiple of 3"},
        {"empty", {}, {}, "no triangles"},
        {"not a number", {{0, NAN, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, so a warning logged for one row cannot satisfy the next.
        rt::testing::World world;
        auto mesh = std::make_shared<PhysicsMesh>();
        mesh->positions = c.positions;
        mesh->indices = c.indices;
        auto* go = GameObject::Create("M");
        go->AddComponent<MeshCollider>()->set_sharedMesh(mesh);
        world.Step(2);
        EXPECT_TRUE(world.log().Contains(LogLevel::Warning, c.message));
        // The ray passes inside the triangle that the first row's corners span, as 0.2 + 0.2 is
        // less than 1. A collider built in spite of the warning would be hit.
        EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
    }
}

TEST(Collider, BoundsCoverTheScaledShape) {
    rt::testing::World world;
    auto* go = MakeBox("Box", {1, 2, 3}, {2, 2, 2});
    go->transform()->set_localScale({2, 1, 1});
    Bounds b = go->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    // The box is 2 wide and scaled by 2 along x, which gives 4. The tolerance of 0.1 leaves room
    // for a small margin round the shape.
    EXPECT_NEAR(b.size().x, 4, 0.1f);
    EXPECT_NEAR(b.size().y, 2, 0.1f);
    // A disabled collider reports empty bounds at once, with no step in between.
    go->GetComponent<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(go->GetComponent<BoxCollider>()->bounds().size(), Vec3(0, 0, 0));
}

TEST(Collider, CapsuleStandsOnItsCap) {
    rt::testing::World world;
    MakeGround();
    auto* go = GameObject::Create("C");
    go->transform()->set_position({0, 3, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    // Keeps the capsule upright; free to turn, it could topple and rest on its side, 0.25 above
    // the ground.
    rb->set_freezeRotation(true);
    auto* cap = go->AddComponent<CapsuleCollider>();
    cap->set_radius(0.25f);
    // The height includes both round caps, so the centre stands 1 above the ground, not 1.25.
    cap->set_height(2);
    world.Step(150);
    EXPECT_NEAR(go->transform()->position().y, 1, 0.05f);
}

TEST(Physics, SolverIterationsAreASettingWithinBounds) {
    rt::testing::World world;
    EXPECT_EQ(rt::Physics::defaultSolverIterations(), 10);
    rt::Physics::set_defaultSolverIterations(4);
    EXPECT_EQ(rt::Physics::defaultSolverIterations(), 4);
    // Zero is raised to 1, so the solver keeps at least one pass. That single pass is also what
    // the falling box below is solved with.
    rt::Physics::set_defaultSolverIterations(0);
    EXPECT_EQ(rt::Physics::defaultSolverIterations(), 1);
    // A body still comes to rest on the ground with few passes.
    MakeGround();
    auto* box = MakeBox("Box", {0, 2, 0});
    box->AddComponent<Rigidbody>();
    world.Step(120);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST(Rigidbody, AStillKinematicBodyLetsWhatRestsOnItSleepAndAMoveWakesIt) {
    // A settled heap of kinematic pieces with a loose one on top: kept awake, the heap would
    // keep every piece touching it awake too.
    rt::testing::World world;
    MakeGround();
    auto* base = MakeBox("Base", {0, 0.25f, 0}, {1, 0.5f, 1});
    auto* baseBody = base->AddComponent<Rigidbody>();
    baseBody->set_isKinematic(true);
    // Its underside starts at 0.55, just above the base's top at 0.5, so it drops 5 cm and
    // settles.
    auto* top = MakeBox("Top", {0, 0.75f, 0}, {0.4f, 0.4f, 0.4f});
    auto* topBody = top->AddComponent<Rigidbody>();
    // Five seconds, since a body falls asleep only after it has been still for a while.
    world.Step(60 * 5);
    EXPECT_TRUE(topBody->IsSleeping());

    // Carried away from under it: the loose piece wakes and falls to the ground.
    for (int i = 0; i < 30; ++i) {
        // The base travels 3 m in all, and 0.7 m is enough to clear the loose box. Each move is a
        // change of the transform, and that has to be what wakes the sleeper.
        base->transform()->set_position(base->transform()->position() + Vec3(0.1f, 0, 0));
        world.Step(1);
    }
    EXPECT_FALSE(topBody->IsSleeping());
    world.Step(120);
    // Half its own height above the ground. Had it stayed asleep, it would still hang at about
    // 0.7.
    EXPECT_NEAR(top->transform()->position().y, 0.2f, 0.05f);
}
