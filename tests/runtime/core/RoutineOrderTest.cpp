// Routines that wake in the same pass go on in the order they were started, whatever their wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Time.h"
#include "tests/support/World.h"

namespace {

class Host : public rt::Behaviour {};

using Log = std::vector<std::string>;

// Stamps the entry with the current frame, so comparing logs checks both order and wake frame.
void Mark(Log& log, const std::string& name) { log.push_back(name + "@" + std::to_string(rt::Time::frameCount())); }

rt::Routine AfterSeconds(Log& log, std::string name, float s) {
    co_await rt::Seconds(s);
    Mark(log, name);
}

rt::Routine AfterFrames(Log& log, std::string name, int n) {
    co_await rt::Frames(n);
    Mark(log, name);
}

// The routine keeps a reference to flag, so the caller's variable must outlive the wait; name is
// taken by value and lives in the coroutine.
rt::Routine WhenSet(Log& log, std::string name, const bool& flag) {
    co_await rt::Until([&] { return flag; });
    Mark(log, name);
}

// Wakes, starts a routine that waits no time at all, and stops another.
rt::Routine Starter(Log& log, Host* host, rt::RoutineHandle& victim, float s) {
    // victim is a reference because the test fills it in after this routine has started; it is
    // read once the wait is over.
    co_await rt::Seconds(s);
    Mark(log, "starter");
    // Zero seconds still lets it log on frame 3, but last, since it was started after the others.
    host->StartRoutine(AfterSeconds(log, "late", 0));
    // The victim is due on this same frame but started later, so it loses its turn although its
    // time has come.
    host->StopRoutine(victim);
}

rt::Routine Periodic(Log& log, std::string name, float period, int times) {
    for (int i = 0; i < times; ++i) {
        co_await rt::Seconds(period);
        Mark(log, name);
    }
}

}  // namespace

TEST(RoutineOrder, SamePassGoesInStartOrderNotWakeOrder) {
    rt::testing::World world;
    auto* host = rt::GameObject::Create("h")->AddComponent<Host>();
    Log log;
    bool flag = false;
    rt::RoutineHandle victim;
    // All of these are due on frame 3; the later wakes were started first.
    host->StartRoutine(Starter(log, host, victim, 0.05f));
    // At 1/60 s a frame, 0.049 s is 2.94 frames and the 0.034 s below is 2.04, so both wake on
    // frame 3.
    host->StartRoutine(AfterSeconds(log, "a", 0.049f));
    host->StartRoutine(AfterFrames(log, "b", 3));
    host->StartRoutine(WhenSet(log, "c", flag));
    host->StartRoutine(AfterSeconds(log, "d", 0.034f));
    victim = host->StartRoutine(AfterSeconds(log, "stopped", 0.04f));
    world.Step(2);
    EXPECT_TRUE(log.empty());
    flag = true;
    world.Step(3);
    EXPECT_EQ(log, (Log{"starter@3", "a@3", "b@3", "c@3", "d@3", "late@3"}));
}

TEST(RoutineOrder, ManyTimedWaitsWakeOnTheirOwnFrames) {
    rt::testing::World world;
    auto* host = rt::GameObject::Create("h")->AddComponent<Host>();
    Log log;
    // Periods of 2..6 frames started in a shuffled order; each wakes every period.
    const int frames[] = {5, 2, 6, 3, 4};
    for (int f : frames)
        host->StartRoutine(Periodic(log, std::to_string(f), static_cast<float>(f) / 60.0f, 3));
    world.Step(20);
    Log expect;
    // Frames outside, start order inside: frame 6 gives 2, 6, 3, as in the array. The limit of 3
    // matches the three rounds, so 2 is done after frame 6.
    for (int frame = 1; frame <= 20; ++frame)
        for (int f : frames)
            if (frame % f == 0 && frame / f <= 3) expect.push_back(std::to_string(f) + "@" + std::to_string(frame));
    EXPECT_EQ(log, expect);
}

TEST(RoutineOrder, StoppedLongWaitsNeitherWakeNorHoldUpOthers) {
    rt::testing::World world;
    auto* host = rt::GameObject::Create("h")->AddComponent<Host>();
    Log log;
    for (int round = 0; round < 5; ++round) {
        std::vector<rt::RoutineHandle> handles;
        for (int i = 0; i < 200; ++i) handles.push_back(host->StartRoutine(AfterSeconds(log, "never", 0.1f + i)));
        world.Step();
        for (auto& h : handles) host->StopRoutine(h);
        world.Step();
    }
    host->StartRoutine(AfterFrames(log, "frames", 2));
    host->StartRoutine(AfterSeconds(log, "seconds", 1.0f / 60.0f));
    world.Step(3);
    // Five rounds of two steps end at frame 10, so 1/60 s lands on 11 and two frames on 12.
    EXPECT_EQ(log, (Log{"seconds@11", "frames@12"}));
    // 180 more frames are 3 s, past the wake times of many stopped waits, such as those of 0.1 s
    // and 1.1 s.
    world.Step(60 * 3);
    EXPECT_EQ(log.size(), 2u);
}
