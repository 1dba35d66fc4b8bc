/*
 * Tests character poses at two levels. The first test needs no world: it samples the pose function
 * over whole clips and holds the extremes to limits. The fixture tests open the counter, play
 * animator states on the current customer, step the world and read back which move the pose
 * component chose or where the body went. Limits are mostly one-sided thresholds, so curves can be
 * tuned as long as each reaction stays recognisable.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/counter/CharacterPose.h"
#include "tests/game/counter/CounterHarness.h"

namespace sushi {
namespace {

using Move = CharacterPose::Move;
using Pose = CharacterPose::Pose;

// The extremes a move reaches over its clip, sampled at 60 frames a second.
struct Range {
    // Minimums start far too high and maximums far too low, so the first sample replaces them.
    // worstVolume can start at 0 because it collects absolute deviations.
    float minY = 1e9f, maxY = -1e9f, minStretch = 1e9f, maxStretch = -1e9f, minPitch = 1e9f, maxPitch = -1e9f;
    float minRoll = 1e9f, maxRoll = -1e9f, maxHeadPitch = -1e9f, lastPitch = 0, worstVolume = 0;
};

Range Sample(Move m, float length) {
    Range r;
    // The slack keeps the sample at the very end: repeated adding of 1/60 can land a hair above
    // length, and lastPitch would then miss the final pose.
    for (float t = 0; t <= length + 1e-4f; t += 1 / 60.0f) {
        const Pose p = CharacterPose::Evaluate(m, t, length);
        r.minY = std::min(r.minY, p.offset.y);
        r.maxY = std::max(r.maxY, p.offset.y);
        r.minStretch = std::min(r.minStretch, p.squash.y);
        r.maxStretch = std::max(r.maxStretch, p.squash.y);
        r.minPitch = std::min(r.minPitch, p.pitch);
        r.maxPitch = std::max(r.maxPitch, p.pitch);
        r.minRoll = std::min(r.minRoll, p.roll);
        r.maxRoll = std::max(r.maxRoll, p.roll);
        r.maxHeadPitch = std::max(r.maxHeadPitch, p.headPitch);
        r.lastPitch = p.pitch;
        // The product of the three scales is the volume relative to rest. A stretch of 1.25 with
        // 0.9 on both other axes gives 1.0125, a deviation of 0.0125 and well over the 0.001
        // allowed below.
        r.worstVolume = std::max(r.worstVolume, std::abs(p.squash.x * p.squash.y * p.squash.z - 1));
    }
    return r;
}

TEST(CharacterPoseMoves, EachReactionReadsAsItsOwn) {
    // Lengths as the customer's controller gives its states.
    const Range jump = Sample(Move::Jump, 1.6f), surprise = Sample(Move::Surprise, 1.2f),
                sniff = Sample(Move::Sniff, 1.5f), shake = Sample(Move::Shake, 1.8f), faint = Sample(Move::Faint, 2),
                bite = Sample(Move::Bite, 2.4f), walk = Sample(Move::Walk, 1);
    EXPECT_GT(jump.maxY, 0.3f);  // delight leaves the floor
    EXPECT_LT(jump.minStretch, 0.9f);
    EXPECT_GT(jump.maxStretch, 1.1f);  // crouch, then stretch in the air
    EXPECT_GT(surprise.maxStretch, 1.15f);
    // Negative pitch leans backwards, positive leans forwards.
    EXPECT_LT(surprise.minPitch, -5.0f);  // starts back
    EXPECT_GT(sniff.maxPitch, 8.0f);
    EXPECT_LT(sniff.minPitch, -10.0f);  // leans in, then recoils
    // The spread is tested, not each side, so rolling from -4.5 to 4.5 counts as 9.
    EXPECT_GT(shake.maxRoll - shake.minRoll, 8.0f);
    EXPECT_LT(faint.lastPitch, -70.0f);  // ends on its back
    EXPECT_GT(bite.maxHeadPitch, 15.0f);
    EXPECT_GT(walk.maxY, 0.03f);
    EXPECT_GE(walk.minY, 0.0f);  // the bob never sinks through the floor
    for (Move m : {Move::Breathe, Move::Nod, Move::Walk, Move::Hop, Move::Sit, Move::Sniff, Move::Surprise, Move::Bite,
                   Move::Chew, Move::Jump, Move::Sway, Move::Shake, Move::Bow, Move::Faint, Move::Lie}) {
        // All these moves share one length here, so the limits must hold at lengths other than
        // those the controller uses.
        const Range r = Sample(m, 1.5f);
        EXPECT_LT(r.worstVolume, 1e-3f) << EnumName(m);  // squash and stretch keep the volume
        EXPECT_GE(r.minY, -0.05f) << EnumName(m);
    }
    const Pose rest = CharacterPose::Evaluate(Move::Rest, 0.7f, 1);
    EXPECT_EQ(rest.squash, rt::Vec3(1, 1, 1));
    EXPECT_EQ(rest.offset, rt::Vec3(0, 0, 0));
}

class CharacterPoseTest : public ::testing::Test {
protected:
    testing::CounterWorld w;
    Customer* c = nullptr;
    CharacterPose* pose = nullptr;
    rt::Transform* body = nullptr;
    // Where the body stands with no pose offset applied; the lift and the fall are measured from
    // it.
    rt::Vec3 restBody;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests use c, pose and
        // body without checking them again.
        ASSERT_TRUE(w.OpenCounter());
        w.world.Step(2);
        c = testing::CounterWorld::CurrentCustomer();
        ASSERT_NE(c, nullptr);
        pose = c->GetComponent<CharacterPose>();
        ASSERT_NE(pose, nullptr);
        body = c->transform()->Find("Body");
        ASSERT_NE(body, nullptr);
        // The pose has already shifted the body by now, so its offset is taken out: a body at
        // height 0.52 with an offset of 0.02 rests at 0.50.
        restBody = body->localPosition() - pose->CurrentPose().offset;
    }
};

TEST_F(CharacterPoseTest, TheControllersReactionStatesPlayTheirMoves) {
    struct Case {
        const char* state;
        Move move;
    };
    const Case cases[] = {{"Idle", Move::Breathe}, {"Happy", Move::Jump},   {"Good", Move::Sway},
                          {"Surprised", Move::Surprise}, {"Smell", Move::Sniff}, {"Spicy", Move::Shake},
                          {"Down", Move::Faint},   {"Eat", Move::Bite},    {"Walk", Move::Walk}};
    rt::Animator* a = c->animator();
    ASSERT_NE(a, nullptr);
    for (const Case& k : cases) {
        ASSERT_TRUE(a->Play(k.state)) << k.state;
        w.world.Step(1);
        EXPECT_EQ(pose->CurrentMove(), k.move) << k.state;
    }
}

TEST_F(CharacterPoseTest, DelightLiftsTheBodyAndFaintingLaysItDown) {
    rt::Animator* a = c->animator();
    a->SetFloat("SpeedMultiplier", 1);
    ASSERT_TRUE(a->Play("Happy"));
    float highest = restBody.y;
    for (int i = 0; i < 60; ++i) {
        w.world.Step(1);
        // Stops once the controller has moved on, so the height of a later move is not credited to
        // the jump.
        if (pose->CurrentMove() != Move::Jump) break;
        highest = std::max(highest, body->localPosition().y);
    }
    EXPECT_GT(highest, restBody.y + 0.15f);

    a->SetFloat("DownMultiplier", 1);
    ASSERT_TRUE(a->Play("Down"));
    w.world.Step(110);
    // After 110 frames, a little under two seconds, the controller may still be fainting or
    // already lying, so both are accepted.
    ASSERT_TRUE(pose->CurrentMove() == Move::Faint || pose->CurrentMove() == Move::Lie);
    // Toppled backwards about the feet: the body's centre is behind and below where it stood.
    EXPECT_LT(body->localPosition().z, restBody.z - 0.1f);
    EXPECT_LT(body->localPosition().y, restBody.y);
}

}  // namespace
}  // namespace sushi
