/*
 * Tests the messages that physics sends to components: trigger and collision enter, stay and exit,
 * joint breaks, and the effect of ignored pairs, with a check of layer names and masks at the end.
 * Recorders on the objects note what they are told while the world steps, and the tests compare
 * those notes with the expected order. Moving an object through its transform starts or ends a
 * contact, and the message is looked for after a few more steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/core/Engine.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/Physics.h"
#include "tests/runtime/physics/PhysicsFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace physics_test;
using Seq = std::vector<std::string>;

TEST(Triggers, ReportEnterAndExitOnBothObjects) {
    struct Case {
        const char* what;
        bool kinematic;
        // What happens to the body once it is inside the trigger.
        std::function<void(GameObject* body)> act;
        // The expected messages on either side. Repeated Stay messages count as one entry: a body
        // that remains inside for several steps is still expected to show a single Stay.
        Seq trigger, body;
    };
    // The zone hears an exit in each case where the body leaves, is switched off or is destroyed.
    // The body hears its own exit only while it is still active, so the deactivated and destroyed
    // cases lack it. Sleeping is not leaving, so neither side gets an exit there.
    const Case cases[] = {
        {"kinematic body moved through a static trigger", true,
         [](GameObject* b) { b->transform()->set_position({0, 0, 5}); },
         {"TriggerEnter:Body", "TriggerStay:Body", "TriggerExit:Body"},
         {"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}},
        {"body deactivated inside", true, [](GameObject* b) { b->SetActive(false); },
         {"TriggerEnter:Body", "TriggerStay:Body", "TriggerExit:Body"},
         {"TriggerEnter:Zone", "TriggerStay:Zone"}},
        {"body's collider disabled inside", true,
         [](GameObject* b) { b->GetComponent<SphereCollider>()->set_enabled(false); },
         {"TriggerEnter:Body", "TriggerStay:Body", "TriggerExit:Body"},
         {"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}},
        {"body destroyed inside", true, [](GameObject* b) { Destroy(b); },
         {"TriggerEnter:Body", "TriggerStay:Body", "TriggerExit:Body"},
         {"TriggerEnter:Zone", "TriggerStay:Zone"}},
        {"sleeping dynamic body stays inside", false, [](GameObject* b) { b->GetComponent<Rigidbody>()->Sleep(); },
         {"TriggerEnter:Body", "TriggerStay:Body"},
         {"TriggerEnter:Zone", "TriggerStay:Zone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        Physics::set_gravity({0, 0, 0});
        auto* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2});
        zone->GetComponent<BoxCollider>()->set_isTrigger(true);
        auto* zoneRec = zone->AddComponent<Recorder>();
        auto* body = MakeBall("Body", {0, 0, -5}, 0.25f);
        body->GetComponent<Rigidbody>()->set_isKinematic(c.kinematic);
        auto* bodyRec = body->AddComponent<Recorder>();
        // At z = -5 the body is far from the zone, which reaches only to z = -1, so there must be
        // no message yet.
        world.Step(3);
        EXPECT_TRUE(zoneRec->events.empty());
        body->transform()->set_position({0, 0, 0});
        world.Step(3);
        // The case may destroy the body. The Ref tells afterwards whether it still exists, and the
        // messages are copied beforehand because the recorder goes with its object.
        Ref<GameObject> alive(body);
        Seq bodySeen = bodyRec->Sequence();
        c.act(body);
        world.Step(3);
        EXPECT_EQ(zoneRec->Sequence(), c.trigger);
        // A body that is gone hears nothing more.
        if (alive && alive->activeInHierarchy()) bodySeen = bodyRec->Sequence();
        EXPECT_EQ(bodySeen, c.body);
    }
}

TEST(Triggers, TriggerOnABodyOnlyMeetsOthers) {
    rt::testing::World world;
    Physics::set_gravity({0, 0, 0});
    auto* body = MakeBall("Body", {0, 0, 0});
    auto* sense = MakeBox("Sense", {0, 0, 0}, {3, 3, 3});
    sense->GetComponent<BoxCollider>()->set_isTrigger(true);
    // As a child, the trigger box belongs to the ball's rigid body. It encloses the ball's own
    // collider, yet that pair must not report.
    sense->transform()->SetParent(body->transform(), true);
    auto* rec = body->AddComponent<Recorder>();
    MakeBox("Wall", {4, 0, 0});
    world.Step(3);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rec->events.empty()) << rec->events.front();
    // The trigger rides with its body onto the static wall.
    body->GetComponent<Rigidbody>()->set_velocity({5, 0, 0});
    // The trigger's edge starts at x = 1.5. Half a second at 5 m/s moves it about 2.5, past the
    // wall's near side, while the ball itself is still short of the wall.
    world.Step(30);
    EXPECT_EQ(rec->Count("TriggerEnter:Wall"), 1);
}

TEST(Collisions, EnterStayExitReachBothObjects) {
    rt::testing::World world;
    auto* ground = MakeGround();
    auto* groundRec = ground->AddComponent<Recorder>();
    auto* ball = MakeBall("Ball", {0, 1, 0});
    auto* ballRec = ball->AddComponent<Recorder>();
    world.Step(90);
    // Stops the test on a mismatch, because the lines below take the first recorded collision.
    ASSERT_EQ(ballRec->Sequence(), (Seq{"CollisionEnter:Ground", "CollisionStay:Ground"}));
    EXPECT_EQ(groundRec->Sequence(), (Seq{"CollisionEnter:Ball", "CollisionStay:Ball"}));
    // Normals point from the other object towards the one told.
    const Collision& onBall = ballRec->collisions.front();
    ASSERT_GT(onBall.contactCount(), 0);
    EXPECT_GT(onBall.GetContact(0).normal.y, 0.9f);
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0, 0.05f);
    // Each side is told about the other one: the ball gets the ground's collider, and the ground
    // gets the ball's body.
    EXPECT_EQ(onBall.collider, ground->GetComponent<BoxCollider>());
    EXPECT_LT(groundRec->collisions.front().GetContact(0).normal.y, -0.9f);
    EXPECT_EQ(groundRec->collisions.front().rigidbody, ball->GetComponent<Rigidbody>());
    // Falling from 0.5 m: about 3 m/s, seen as the ground rising towards the ball.
    EXPECT_NEAR(onBall.relativeVelocity.y, 3.1f, 0.3f);

    // Lifting the ball by its transform ends the contact without a bounce; both sides must still
    // hear the exit.
    ball->transform()->set_position({0, 5, 0});
    world.Step(2);
    EXPECT_EQ(ballRec->Sequence().back(), "CollisionExit:Ground");
    EXPECT_EQ(groundRec->Sequence().back(), "CollisionExit:Ball");
}

// Pairs nobody listens to are not recorded; a listener that arrives while they touch hears the
// contact begin, and its exit, as any listener would.
TEST(Collisions, AListenerAddedDuringAContactHearsItFromThen) {
    rt::testing::World world;
    MakeGround();
    auto* ball = MakeBall("Ball", {0, 1, 0});
    world.Step(90);  // resting, unheard
    auto* rec = ball->AddComponent<Recorder>();
    world.Step(3);
    // The contact began long before the recorder came, but it still gets an Enter first and then
    // Stay.
    EXPECT_EQ(rec->Sequence(), (Seq{"CollisionEnter:Ground", "CollisionStay:Ground"}));
    ball->transform()->set_position({0, 5, 0});
    world.Step(2);
    EXPECT_EQ(rec->Sequence().back(), "CollisionExit:Ground");
    // A listener that goes away while touching leaves the others' messages as they were.
    auto* ground2 = MakeGround("Floor2");
    ground2->transform()->set_position({50, -0.5f, 0});
    // Puts the ball's centre one radius above the second floor's top, so the two touch at once.
    ball->transform()->set_position({50, 0.5f, 0});
    world.Step(5);
    // The only recorder in this test goes away while the ball is touching, so the pair is left
    // without a listener. `rec` is not used after this.
    rt::Destroy(rec);
    world.Step(3);  // nothing left to tell; nothing breaks
}

TEST(Collisions, IgnoredPairPassesThrough) {
    rt::testing::World world;
    auto* ground = MakeGround();
    auto* ball = MakeBall("Ball", {0, 1, 0});
    auto* rec = ball->AddComponent<Recorder>();
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground->GetComponent<Collider>());
    // Asked with the two colliders in the opposite order, so the ignore has to hold both ways
    // round.
    EXPECT_TRUE(Physics::GetIgnoreCollision(ground->GetComponent<Collider>(), ball->GetComponent<Collider>()));
    world.Step(60);
    // A second of free fall is about 4.9 m, so a ball that passes the ground is far below -1 by
    // now.
    EXPECT_LT(ball->transform()->position().y, -1);
    EXPECT_TRUE(rec->events.empty());

    Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground->GetComponent<Collider>(), false);
    ball->transform()->set_position({0, 1, 0});
    // The ball has been falling for 60 steps; without this it would drop onto the ground with that
    // speed.
    ball->GetComponent<Rigidbody>()->set_velocity({0, 0, 0});
    world.Step(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST(Collisions, IgnoringOneChildOfACompoundKeepsTheOther) {
    rt::testing::World world;
    Physics::set_gravity({0, 0, 0});
    auto* body = GameObject::Create("Body");
    body->AddComponent<Rigidbody>();
    auto* a = MakeBox("A", {-1, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* b = MakeBox("B", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
    a->transform()->SetParent(body->transform(), true);
    b->transform()->SetParent(body->transform(), true);
    auto* wallA = MakeBox("WallA", {-1, 0, 2}, {1, 1, 0.5f});
    MakeBox("WallB", {1, 0, 2}, {1, 1, 0.5f});
    auto* rec = body->AddComponent<Recorder>();
    // Only box B meets a wall, off to one side of the body's centre. Free to turn, the body would
    // swing A forward instead of stopping.
    body->GetComponent<Rigidbody>()->set_freezeRotation(true);
    // Only the pair of A and WallA is ignored; B belongs to the same body and must still collide.
    Physics::IgnoreCollision(a->GetComponent<Collider>(), wallA->GetComponent<Collider>());
    body->GetComponent<Rigidbody>()->set_velocity({0, 0, 2});
    world.Step(60);
    EXPECT_EQ(rec->Count("CollisionEnter:WallA"), 0);
    EXPECT_EQ(rec->Count("CollisionEnter:WallB"), 1);
    // The walls' near faces are at 2 - 0.25 = 1.75 and B reaches 0.25 ahead, so B stops the body
    // at about z = 1.5. Unstopped, it would get to about 2 in these 60 steps.
    EXPECT_LT(body->transform()->position().z, 1.55f);
}

TEST(FixedJoint, BreaksPastItsForceAndTellsTheObject) {
    struct Case {
        const char* what;
        float breakForce, breakTorque;
        bool breaks;
    };
    // The limit that is not under test is infinite in each case, so only the finite one can break
    // the joint.
    const Case cases[] = {
        {"holds a 1 kg weight under 50 N", 50, FixedJoint::kInfinity, false},
        {"breaks under 5 N", 5, FixedJoint::kInfinity, true},
        {"breaks on torque from an off-centre weight", FixedJoint::kInfinity, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* hang = MakeBox("Hang", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
        auto* rb = hang->AddComponent<Rigidbody>();
        rb->set_mass(1);
        // Only the torque case has a finite limit here. The body's mass stays 1 kg, but the arm
        // moves its centre of mass to about x = 0.5, so the joint has to hold roughly 9.81 * 0.5 =
        // 4.9 Nm against a limit of 2.
        if (c.breakTorque < FixedJoint::kInfinity) {
            // A second weight on an arm, glued to the first: the joint must also hold its turn.
            auto* arm = MakeBox("Arm", {1, 5, 0}, {0.2f, 0.2f, 0.2f});
            arm->transform()->SetParent(hang->transform(), true);
        }
        // No connected body is set, so the joint holds the weight in place in the world.
        auto* joint = hang->AddComponent<FixedJoint>();
        joint->set_breakForce(c.breakForce);
        joint->set_breakTorque(c.breakTorque);
        auto* rec = hang->AddComponent<Recorder>();
        world.Step(60);
        if (c.breaks) {
            EXPECT_EQ(rec->Count("JointBreak"), 1);
            EXPECT_GT(rec->brokenForce, 0);
            // The joint component is gone once it breaks, so `joint` is read only in the other
            // branch.
            EXPECT_EQ(hang->GetComponent<FixedJoint>(), nullptr);
            EXPECT_LT(hang->transform()->position().y, 4);
        } else {
            EXPECT_TRUE(rec->events.empty());
            EXPECT_NEAR(hang->transform()->position().y, 5, 0.05f);
            // A joint that holds still carries just the weight: 1 kg * 9.81.
            EXPECT_NEAR(joint->currentForce(), 9.81f, 1.0f);
        }
    }
}

TEST(FixedJoint, HoldsTwoBodiesTogether) {
    rt::testing::World world;
    MakeGround();
    auto* a = MakeBall("A", {0, 3, 0}, 0.25f);
    auto* b = MakeBall("B", {0, 3, 1}, 0.25f);
    // B has no pull of its own, so whatever brings it down comes through the joint.
    b->GetComponent<Rigidbody>()->set_useGravity(false);
    a->AddComponent<FixedJoint>()->set_connectedBody(b->GetComponent<Rigidbody>());
    world.Step(120);
    Vec3 d = b->transform()->position() - a->transform()->position();
    // The balls start 1 apart along z; the joint must keep that distance through the fall and the
    // landing.
    EXPECT_NEAR(glm::length(d), 1, 0.02f);
    EXPECT_LT(a->transform()->position().y, 0.5f);
}

TEST(Layers, NamesAndMasks) {
    // No World is made here, so the layer table has to be ready without one.
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    int aqua = Layers::NameToLayer("AquaMain"), kitchen = Layers::NameToLayer("KitchenMain");
    ASSERT_GE(aqua, 0);
    ASSERT_GE(kitchen, 0);
    EXPECT_NE(aqua, kitchen);
    // A mask holds one bit per layer number, so two names give the two bits joined.
    EXPECT_EQ(LayerMask::GetMask({"AquaMain", "KitchenMain"}), (1 << aqua) | (1 << kitchen));
    // An unknown name gives -1, so check a result before shifting by it.
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    // Layer 40 is out of range: reading its name gives an empty string, and defining it is
    // refused.
    EXPECT_EQ(Layers::LayerToName(40), "");
    EXPECT_FALSE(Layers::Define(40, "Far"));
    // Names must be unique. The refused call leaves layer 20 free, which is why the next one
    // succeeds.
    EXPECT_FALSE(Layers::Define(20, "Default"));  // taken by 0
    EXPECT_TRUE(Layers::Define(20, "Extra"));
    EXPECT_EQ(Layers::NameToLayer("Extra"), 20);
    EXPECT_FALSE(LayerMask(LayerMask::kDefaultRaycastLayers).Contains(Layers::kIgnoreRaycast));
}
