/*
 * Checks the breakable joints that glue touching pieces together, and the components that push and
 * turn a rigid body. The glue tests hand contacts directly to OnCollisionStay through Touch, then
 * read JointTo and RecordedJointCount to see whether a joint was made, strengthened or forgotten.
 * The mover test runs the simulation with gravity off and follows velocity, drag and direction
 * through a push, a stop and a new push.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/kitchen/physics/JointOnCollision.h"
#include "game/kitchen/physics/RigidbodyMover.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Physics.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// The contact messages of a glued piece, delivered by hand so each case sees exactly its contacts.
struct Glue : JointOnCollision {
    using JointOnCollision::OnCollisionStay;
    // A null partner stands for a contact with something that has no body, and then the collision
    // carries no game object either.
    void Touch(rt::Rigidbody* other) {
        rt::Collision c;
        c.rigidbody = other;
        c.gameObject = other ? other->gameObject() : nullptr;
        OnCollisionStay(c);
    }
};

rt::Rigidbody* Body(const char* name, float tiltDegrees = 0, bool kinematic = false) {
    auto* go = rt::GameObject::Create(name);
    // The tilt is about the x axis and takes the partner's own up direction away from vertical,
    // which is what the angle limit is tested against.
    go->transform()->set_eulerAngles({tiltDegrees, 0, 0});
    go->AddComponent<rt::BoxCollider>();
    auto* b = go->AddComponent<rt::Rigidbody>();
    b->set_isKinematic(kinematic);
    return b;
}

Glue* GluedPiece() {
    auto* go = rt::GameObject::Create("Ikura");
    go->AddComponent<rt::BoxCollider>();
    go->AddComponent<rt::Rigidbody>();
    return go->AddComponent<Glue>();
}

TEST(JointOnCollision, GluesAtMostFivePartnersAndStrengthensTheirJoints) {
    rt::testing::World world;
    Glue* glue = GluedPiece();
    std::vector<rt::Rigidbody*> partners;
    for (int i = 0; i < 6; ++i) partners.push_back(Body("Partner"));
    // The first five touches fill the places, so partners[5] finds none left.
    for (rt::Rigidbody* p : partners) glue->Touch(p);
    EXPECT_EQ(glue->RecordedJointCount(), 5);
    EXPECT_EQ(glue->JointTo(partners[5]), nullptr) << "a sixth contact partner gets no joint";
    rt::FixedJoint* joint = glue->JointTo(partners[0]);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), partners[0]);
    EXPECT_GE(joint->breakForce(), 10);
    EXPECT_LE(joint->breakForce(), 20);

    // The starting force lies somewhere from 10 to 20, so the increase of 10 is measured from the
    // value read here.
    const float force = joint->breakForce();
    glue->Touch(partners[0]);
    EXPECT_FLOAT_EQ(joint->breakForce(), force + 10);
    // The two values straddle the limit of 10000. Force, already past it, stays at 10005, while
    // torque is still below and goes from 9995 to 10005: the limit is tested for each separately
    // and before the addition, so a result may overshoot it.
    joint->set_breakForce(10005);
    joint->set_breakTorque(9995);
    glue->Touch(partners[0]);
    EXPECT_FLOAT_EQ(joint->breakForce(), 10005) << "no stronger once past 10000";
    EXPECT_FLOAT_EQ(joint->breakTorque(), 10005);

    glue->Touch(nullptr);  // a contact without a body
    EXPECT_EQ(glue->RecordedJointCount(), 5);
}

TEST(JointOnCollision, ForgetsGonePartnersAndBrokenJointsWhenTheyTouchAgain) {
    rt::testing::World world;
    Glue* glue = GluedPiece();
    std::vector<rt::Rigidbody*> partners;
    for (int i = 0; i < 5; ++i) partners.push_back(Body("Partner"));
    for (rt::Rigidbody* p : partners) glue->Touch(p);
    rt::Rigidbody* late = Body("Late");

    // A broken joint keeps its partner's place until that partner touches again.
    rt::Destroy(glue->JointTo(partners[1]));
    world.Step();
    // Five records are still held, the broken joint's among them, so the newcomer is refused.
    glue->Touch(late);
    EXPECT_EQ(glue->JointTo(late), nullptr) << "still five recorded";
    // This touch only clears the stale record, taking the count from 5 to 4; a new joint would
    // need a further touch.
    glue->Touch(partners[1]);
    EXPECT_EQ(glue->RecordedJointCount(), 4) << "the broken joint's record goes";
    EXPECT_EQ(glue->JointTo(partners[1]), nullptr) << "no new joint in the same touch";

    // A partner that was destroyed can never touch again: its place is freed.
    rt::Destroy(partners[2]->gameObject());
    world.Step();
    glue->Touch(late);
    glue->Touch(Body("Later"));
    EXPECT_NE(glue->JointTo(late), nullptr);
    // Of the four records left, the destroyed partner's goes and two newcomers join: 4 - 1 + 2 =
    // 5.
    EXPECT_EQ(glue->RecordedJointCount(), 5);
}

TEST(JointOnCollision, HonoursTiltAndKinematicLimits) {
    rt::testing::World world;
    struct Case {
        const char* what;
        float maxAngle;
        bool exceptKinematic;
        float partnerTilt;
        bool kinematic;
        bool glued;
    };
    // A limit of -1 turns the angle test off, so even 80 degrees is accepted. With a limit of 30,
    // 20 degrees passes and 40 does not.
    const Case cases[] = {
        {"no tilt limit", -1, false, 80, false, true},
        {"tilted within the limit", 30, false, 20, false, true},
        {"tilted beyond the limit", 30, false, 40, false, false},
        {"a kinematic partner when excepted", -1, true, 0, true, false},
        {"a kinematic partner otherwise", -1, false, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new piece for each case, so joints from earlier cases take up none of its five places.
        Glue* glue = GluedPiece();
        glue->maxAngleYToJoint = c.maxAngle;
        glue->exceptKinematic = c.exceptKinematic;
        rt::Rigidbody* other = Body("Other", c.partnerTilt, c.kinematic);
        glue->Touch(other);
        EXPECT_EQ(glue->JointTo(other) != nullptr, c.glued);
    }
}

TEST(RigidbodyMover, PushesWithVelocityChangesAndStopsAtItsBoundary) {
    rt::testing::World world;
    rt::Physics::set_gravity({0, 0, 0});
    auto* go = rt::GameObject::Create("Camera rig");
    go->AddComponent<rt::SphereCollider>();
    auto* body = go->AddComponent<rt::Rigidbody>();
    // A finite value other than zero, so that its return after the infinite drag of a stop can be
    // recognised.
    body->set_drag(0.5f);
    auto* mover = go->AddComponent<RigidbodyMover>();
    mover->isCheckBoundary = true;
    mover->maxPosition.y = 1;
    world.Step();
    mover->Move(60, RigidbodyMover::MoveDirection::Up);  // 60 × a frame's time: 1 unit a second
    EXPECT_NEAR(body->velocity().y, 1, 1e-4f);
    EXPECT_EQ(mover->CurrentDirection(), RigidbodyMover::MoveDirection::Up);
    // Under linear drag of 0.5 a single push of 1 unit a second covers the 1 unit to the boundary
    // in about 1.4 s, or 83 frames, so 240 leave ample room.
    world.RunUntil([&] { return mover->CurrentDirection() == RigidbodyMover::MoveDirection::None; }, 240);
    EXPECT_EQ(mover->CurrentDirection(), RigidbodyMover::MoveDirection::None);
    EXPECT_TRUE(std::isinf(body->drag())) << "stopped dead";
    world.Step(5);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
    mover->Move(60, RigidbodyMover::MoveDirection::Left);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f) << "moving again restores the drag";

    auto* rotator = go->AddComponent<RigidbodyRotator>();
    // Read before StopRotation makes it infinite, to compare with what the next Rotate restores.
    const float angularDrag = body->angularDrag();
    rotator->Rotate(60, RigidbodyRotator::RotationSign::Minus);
    // 60 × 1/60 gives 1 radian a second, and the Minus sign turns it negative.
    EXPECT_NEAR(body->angularVelocity().y, -1, 1e-4f);
    rotator->StopRotation();
    EXPECT_TRUE(std::isinf(body->angularDrag()));
    rotator->Rotate(1, RigidbodyRotator::RotationSign::Plus);
    EXPECT_FLOAT_EQ(body->angularDrag(), angularDrag);
}

}  // namespace
}  // namespace sushi
