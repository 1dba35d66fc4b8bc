/*
 * Sends plates round a CounterLane with trigger sensors and checks what the lane reports about
 * them, then checks a sliding door by itself. LaneRig builds the lane and listens for the coming
 * and served events, collecting the plates in two vectors that the tests read. The tests step the
 * world themselves, 60 steps to a second, and the lane turns 30° a second, so a wait stands for an
 * angle and a lap takes 12 seconds. Changing the speed or the place of a sensor therefore changes
 * the counts expected after each wait.
 */
#include <gtest/gtest.h>

#include "game/counter/SlidingDoor.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Engine.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "tests/game/counter/LaneFixture.h"

namespace sushi {
namespace {

using testing::LaneRig;
using testing::OnLane;

class CounterLaneTest : public ::testing::Test {
protected:
    rt::testing::World world;
    LaneRig rig;
    void SetUp() override { rig.Build(); }
    // Adding a half before the cast rounds to the nearest step, so a product just under a whole
    // number does not lose one: 1.5 s gives 90.5, cut to 90.
    void Seconds(float s) { world.Step(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(CounterLaneTest, AFinishedPlateIsAnnouncedOnceThenSlidToTheServePoint) {
    auto* plate = LaneRig::Plate("Plate");
    rig.lane->AddPlate(plate, true);
    rig.lane->AddPlate(plate, true);  // twice is once
    EXPECT_EQ(rig.lane->PlateCount(), 1u);
    EXPECT_TRUE(plate->CompareTag(AppConst::TAG_PLATE));
    EXPECT_EQ(plate->transform()->parent(), rig.lane->transform());
    EXPECT_NEAR(glm::distance(plate->transform()->position(), OnLane(0)), 0, 1e-4);
    // LaneRig::Plate adds neither collider nor body, so AddPlate must have done it. These are
    // asserted because the next check dereferences the body.
    ASSERT_NE(plate->GetComponent<rt::SphereCollider>(), nullptr);
    ASSERT_NE(plate->GetComponent<rt::Rigidbody>(), nullptr);
    EXPECT_TRUE(plate->GetComponent<rt::Rigidbody>()->isKinematic());

    // 90 steps turn the lane by 45°; one more second makes 75°, beyond the take-up.
    Seconds(1.5f);  // past the coming sensor (30°), short of the take-up (60°)
    EXPECT_EQ(rig.coming, std::vector<rt::GameObject*>{plate});
    EXPECT_TRUE(rig.served.empty());

    Seconds(1.0f);  // taken up: off the lane, sliding
    EXPECT_FALSE(rig.lane->IsOnLane(plate));
    EXPECT_TRUE(rig.served.empty());
    ASSERT_TRUE(world.RunUntil([&] { return !rig.served.empty(); }, 60 * 5));
    EXPECT_EQ(rig.served, std::vector<rt::GameObject*>{plate});
    EXPECT_NEAR(glm::distance(plate->transform()->position(), rt::Vec3(0, 0, -1)), 0, 1e-3);  // the hop is over

    rig.lane->ServePlate(plate);  // served twice is once
    Seconds(3);
    EXPECT_EQ(rig.served.size(), 1u);
    EXPECT_EQ(rig.coming.size(), 1u);
}

TEST_F(CounterLaneTest, APlateWithoutARecordIsShownAndHiddenButNeverAnnouncedOrServed) {
    auto* plate = LaneRig::Plate("Empty", false);
    rt::GameObject* piece = plate->transform()->GetChild(0)->gameObject();
    // Switched off by hand first, so that finding it on later proves the entry sensor did it.
    piece->SetActive(false);
    rig.lane->AddPlate(plate, false);
    Seconds(1);  // past the entry sensor
    EXPECT_TRUE(piece->activeSelf());
    // Seven seconds in all make 210°. The plate has also gone by the take-up at 60° and, added
    // without auto serve, is still on the lane.
    Seconds(6);  // past the exit sensor (200°)
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_TRUE(rig.lane->IsOnLane(plate));
    EXPECT_TRUE(rig.coming.empty());
    EXPECT_TRUE(rig.served.empty());
}

TEST_F(CounterLaneTest, ASensorReportsAPlateAgainOnlyOnItsNextPass) {
    // The mode is set before the take-up sensor is switched off, because leaving the ending
    // switches sensors on and could undo that step.
    rig.lane->SetIsEndingMode(false);
    // Without a take-up sensor the plate circles and meets the coming sensor once a lap.
    rig.sensors[2]->SetActive(false);
    auto* plate = LaneRig::Plate("Plate");
    rig.lane->AddPlate(plate, true);
    // 11 s is 330°, past the coming sensor at 30° once; 23 s is 690°, or 360 + 330, past it twice.
    Seconds(11);
    EXPECT_EQ(rig.coming.size(), 1u);
    Seconds(12);
    EXPECT_EQ(rig.coming.size(), 2u);
}

TEST_F(CounterLaneTest, EndingModeSilencesTheSensorsAndLeavingItBringsThemBack) {
    rig.lane->SetIsEndingMode(true);
    EXPECT_TRUE(rig.lane->IsEndingMode());
    for (auto* s : rig.sensors) EXPECT_FALSE(s->activeSelf());
    auto* plate = LaneRig::Plate("Plate");
    rig.lane->AddPlate(plate, false);
    Seconds(13);  // more than a lap
    EXPECT_TRUE(rig.coming.empty());
    EXPECT_TRUE(rig.served.empty());
    EXPECT_TRUE(rig.lane->IsOnLane(plate));

    rig.lane->SetIsEndingMode(false);
    for (auto* s : rig.sensors) EXPECT_TRUE(s->activeSelf());
    // One lap meets the coming sensor once. The plate was added without auto serve and is
    // announced all the same, since it carries a record.
    Seconds(12);
    EXPECT_EQ(rig.coming.size(), 1u);
}

TEST_F(CounterLaneTest, APlateSwitchedOffOrDestroyedInsideASensorHasLeftIt) {
    auto* coming = rig.sensors[1]->GetComponent<ComingPlateSensor>();
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        auto* plate = LaneRig::Plate("Plate");
        rig.lane->AddPlate(plate, true);
        ASSERT_TRUE(world.RunUntil([&] { return coming->DetectedCount() == 1; }, 60 * 3));
        if (destroy)
            rt::Destroy(plate);
        else
            plate->SetActive(false);
        // The plate vanished inside the sensor's box and will not move out of it, so the sensor
        // has to drop it from its count by other means within these steps.
        world.Step(2);
        EXPECT_EQ(coming->DetectedCount(), 0u);
        // Empties the lane for the next pass. After Destroy the pointer must not be used, so that
        // case is left out.
        if (!destroy) rig.lane->RemovePlate(plate);
    }
}

TEST_F(CounterLaneTest, AServedPlateTravelsWithOnlyItsDecorationEffects) {
    for (bool autoServe : {true, false}) {
        SCOPED_TRACE(autoServe ? "from the kitchen" : "in the ending");
        auto* plate = LaneRig::Plate("Plate");
        auto* smoke = rt::GameObject::Create("Smoke");
        smoke->transform()->SetParent(plate->transform());
        auto* steam = smoke->AddComponent<rt::ParticleSystem>();
        auto* deco = rt::GameObject::Create("Sparkle");
        deco->set_tag(AppConst::TAG_DECO);
        deco->transform()->SetParent(plate->transform());
        auto* sparkle = deco->AddComponent<rt::ParticleSystem>();
        // Both effects start switched on, so a difference after AddPlate is the lane's doing: auto
        // serve stops the untagged steam and spares the effect tagged as decoration.
        steam->emission.enabled = true;
        sparkle->emission.enabled = true;
        rig.lane->AddPlate(plate, autoServe);
        EXPECT_EQ(steam->emission.enabled, !autoServe);
        EXPECT_TRUE(sparkle->emission.enabled);
        rig.lane->RemovePlate(plate);
    }
}

TEST_F(CounterLaneTest, PlatesKeepTheirPlaceAfterManyLaps) {
    auto* plate = LaneRig::Plate("Plate", false);
    rig.lane->SetIsEndingMode(true);
    rig.lane->AddPlate(plate, false);
    const rt::Vec3 start = plate->transform()->position();
    // 14400 steps add up to 7200°. Ending mode keeps the sensors off throughout, and a tolerance
    // of 0.001 on a radius of 2 leaves little room for error that builds up step by step.
    Seconds(12 * 20);  // twenty laps
    EXPECT_NEAR(glm::distance(plate->transform()->position(), start), 0, 1e-3);
    EXPECT_NEAR(plate->transform()->position().y, start.y, 1e-5);
}

TEST(SlidingDoor, OpensAndClosesOnlyFromRest) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("Fusuma");
    go->transform()->set_localPosition(rt::Vec3(1, 0, 0));
    auto* door = go->AddComponent<SlidingDoor>();
    // Despite its name this is the open position, not an offset: from x = 1 the door is expected
    // to stop at 2, not at 1 + 2 = 3.
    door->slidingDistance = rt::Vec3(2, 0, 0);
    using S = SlidingDoor::State;
    door->Close();  // not open: nothing
    EXPECT_EQ(door->CurrentState(), S::Closed);
    door->Open();
    EXPECT_EQ(door->CurrentState(), S::Opening);
    door->Close();  // moving: nothing
    // The door must still be moving after 30 steps and be at rest after 70, so a slide time
    // outside that range breaks the test.
    world.Step(30);
    EXPECT_EQ(door->CurrentState(), S::Opening);
    world.Step(40);
    EXPECT_EQ(door->CurrentState(), S::Opened);
    EXPECT_NEAR(go->transform()->localPosition().x, 2, 1e-4);
    door->Close();
    world.Step(70);
    EXPECT_EQ(door->CurrentState(), S::Closed);
    EXPECT_NEAR(go->transform()->localPosition().x, 1, 1e-4);
}

}  // namespace
}  // namespace sushi
