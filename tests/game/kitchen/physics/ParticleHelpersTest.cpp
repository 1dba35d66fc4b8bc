/*
 * Checks the timing of two helpers for particle systems: one pauses a system after a delay and
 * lets it resume, the other stops emission and later destroys the whole object. Both are driven by
 * stepping a world at 60 frames a second, with frame counts chosen to fall just before and just
 * after the expected moment.
 */
#include <gtest/gtest.h>

#include "game/kitchen/physics/ParticlePauser.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

TEST(ParticlePauser, PausesAfterItsDelayAndResumesWhenLetGo) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("Splash");
    auto* ps = go->AddComponent<rt::ParticleSystem>();
    auto* pauser = go->AddComponent<ParticlePauser>();
    ps->Play();
    world.Step();
    pauser->PauseAfterDelay(-1);  // pauseDelayTime, 0.3 s
    pauser->PauseAfterDelay(5);   // one is pending: ignored
    // 0.3 s is 18 frames: 17 stop short of it and three more go past. Had the 5 s request replaced
    // the first one, the system would still be playing then.
    world.Step(17);
    EXPECT_FALSE(ps->isPaused());
    world.Step(3);
    EXPECT_TRUE(ps->isPaused());
    pauser->IsPaused = false;
    world.Step();
    EXPECT_TRUE(ps->isPlaying());
    pauser->PauseParticle();
    world.Step();
    EXPECT_TRUE(ps->isPaused());
}

TEST(ParticleSystemDestroyer, StopsEmittingOnceThenGoesWhenItsParticlesHaveLived) {
    struct Case {
        const char* what;
        float minD, maxD;
        bool stopEarly;
        int framesToStop;
    };
    // Equal bounds of 1 make the first schedule exact: 60 frames, with 6 to spare. In the second,
    // 8 s cannot have passed after 12 frames, so the stop must come from the Stop call.
    const Case cases[] = {
        {"on its schedule", 1, 1, false, 66},
        {"stopped early", 8, 10, true, 12},
        {"stopped without a schedule", -1, -1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* go = rt::GameObject::Create("Steam");
        go->SetActive(false);
        auto* ps = go->AddComponent<rt::ParticleSystem>();
        ps->main.startLifetime = rt::MinMaxCurve(0.5f, 2.0f);
        auto* child = rt::GameObject::Create("Puff");
        child->transform()->SetParent(go->transform());
        auto* puff = child->AddComponent<rt::ParticleSystem>();
        puff->main.startLifetime = rt::MinMaxCurve(1.0f);
        auto* destroyer = go->AddComponent<ParticleSystemDestroyer>();
        destroyer->minDuration = c.minD;
        destroyer->maxDuration = c.maxD;
        go->SetActive(true);
        // The longest possible lifetime counts, children included: the greater of 2.0 here and 1.0
        // in the child.
        EXPECT_FLOAT_EQ(destroyer->MaxLifetime(), 2);
        rt::Ref<rt::GameObject> ref(go);
        if (c.stopEarly) destroyer->Stop();
        world.Step(c.framesToStop);
        EXPECT_FALSE(ps->emission.enabled);
        EXPECT_FALSE(puff->emission.enabled);
        EXPECT_TRUE(destroyer->HasFired());
        ps->emission.enabled = true;  // the content turns it on again: the destroyer has done its part
        world.Step(30);
        EXPECT_TRUE(ps->emission.enabled) << "it fired once and stopped";
        // With the 30 frames before, this makes 130 since the stop, or about 2.17 s, just beyond
        // the 2 s lifetime.
        world.Step(100);
        EXPECT_FALSE(ref) << "gone its particles' lifetime later";
    }
}

}  // namespace
}  // namespace sushi
