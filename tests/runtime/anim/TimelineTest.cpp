/*
 * Plays timelines frame by frame and checks their clock, markers, stop notices and wrap modes.
 * Callbacks added to signal and stopped count or record what is raised while the World steps at
 * 1/60 s a frame. Play, Pause, Resume and Stop then change whether those steps move the time.
 */
#include <gtest/gtest.h>

#include "runtime/anim/Timeline.h"
#include "tests/support/World.h"

using rt::Timeline;

TEST(Timeline, PlaysToTheEndRaisesMarkersAndStopsOnce) {
    rt::testing::World world;
    auto* t = rt::GameObject::Create("cutscene")->AddComponent<Timeline>();
    t->duration = 1.0f;
    // Added out of time order on purpose; they must still arrive by time, start before door.
    t->AddMarker(0.5f, "door");
    t->AddMarker(0.0f, "start");
    std::vector<std::string> seen;
    int stops = 0;
    t->signal.Add([&](Timeline*, const std::string& n) { seen.push_back(n); });
    t->stopped.Add([&](Timeline* who) {
        EXPECT_EQ(who, t);
        ++stops;
    });
    t->Play();
    EXPECT_TRUE(t->playing());
    world.Step(30);
    EXPECT_NEAR(t->time(), 0.5, 1e-6);
    // The frame that reaches 0.5 s exactly already raises its marker.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "door"}));
    world.Step(29);
    EXPECT_TRUE(t->playing());
    EXPECT_EQ(stops, 0);
    world.Step(1);
    EXPECT_FALSE(t->playing());
    EXPECT_EQ(stops, 1);
    // Reaching the end also rewinds the time to 0.
    EXPECT_EQ(t->time(), 0);
    world.Step(60);
    EXPECT_EQ(stops, 1);
}

TEST(Timeline, PauseStopHoldAndLoop) {
    rt::testing::World world;
    auto* t = rt::GameObject::Create("cutscene")->AddComponent<Timeline>();
    t->duration = 2;
    int stops = 0;
    t->stopped.Add([&](Timeline*) { ++stops; });
    t->Play();
    world.Step(30);
    t->Pause();
    world.Step(30);
    EXPECT_NEAR(t->time(), 0.5, 1e-6);
    EXPECT_FALSE(t->playing());
    t->Resume();
    world.Step(30);
    EXPECT_NEAR(t->time(), 1.0, 1e-6);
    t->Stop();
    // A count of 1 also shows that the earlier Pause raised no notice.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(t->time(), 0);
    t->Stop();  // already stopped: no second notice
    EXPECT_EQ(stops, 1);

    t->wrapMode = rt::TimelineWrap::Hold;
    t->Play();
    // 2.5 s on a 2 s timeline: Hold stays at the end and still counts as playing.
    world.Step(150);
    EXPECT_TRUE(t->playing());
    EXPECT_NEAR(t->time(), 2.0, 1e-6);

    t->Stop();
    t->wrapMode = rt::TimelineWrap::Loop;
    t->AddMarker(0.25f, "beat");
    int beats = 0;
    t->signal.Add([&](Timeline*, const std::string&) { ++beats; });
    t->Play();
    // The marker is passed at 0.25, 2.25 and 4.25 s, and 4.5 - 2 * 2 leaves the time at 0.5.
    world.Step(270);  // 4.5 s: three passes over 0.25
    EXPECT_EQ(beats, 3);
    EXPECT_NEAR(t->time(), 0.5, 1e-4);
}

TEST(Timeline, PlayOnAwakeAndInactiveObjectsDoNotRun) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("cutscene");
    // Switched off before the component is added, so playOnAwake can be set before activation
    // starts playback.
    go->SetActive(false);
    auto* t = go->AddComponent<Timeline>();
    t->playOnAwake = true;
    t->duration = 5;
    world.Step(10);
    EXPECT_FALSE(t->playing());
    go->SetActive(true);
    EXPECT_TRUE(t->playing());
    world.Step(60);
    EXPECT_NEAR(t->time(), 1.0, 1e-6);
    go->SetActive(false);
    world.Step(60);
    EXPECT_NEAR(t->time(), 1.0, 1e-6);
}
