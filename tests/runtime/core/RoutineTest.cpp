/*
 * Drives routines frame by frame and compares what they logged with the expected frames. Small
 * coroutine bodies wait in different ways and mark a Trace, which stamps the step with the current
 * frame; the tests start them on a Host, step the world and read the trace. A routine runs up to
 * its first wait inside StartRoutine, so a mark before that wait carries the frame it was started
 * on. Other tests cover how routines end: by handle, with their owner, or all at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Time.h"
#include "tests/support/World.h"

namespace {

class Host : public rt::Behaviour {};

struct Trace {
    std::vector<std::string> steps;
    void Mark(const std::string& s) { steps.push_back(s + "@" + std::to_string(rt::Time::frameCount())); }
};

class Routines : public ::testing::Test {
protected:
    rt::testing::World world;
    Host* host = rt::GameObject::Create("host")->AddComponent<Host>();
    Trace trace;
};

rt::Routine WaitFrames(Trace& t, int n) {
    t.Mark("begin");
    co_await rt::Frames(n);
    t.Mark("after");
}

rt::Routine WaitSeconds(Trace& t, float s) {
    t.Mark("begin");
    co_await rt::Seconds(s);
    t.Mark("after");
}

rt::Routine WaitUntil(Trace& t, const bool& flag) {
    co_await rt::Until([&] { return flag; });
    t.Mark("until");
}

rt::Routine Child(Trace& t) {
    t.Mark("child");
    co_await rt::Frames(2);
    t.Mark("child-end");
}

rt::Routine Parent(Trace& t) {
    t.Mark("parent");
    co_await Child(t);
    t.Mark("parent-end");
}

// Never returns by itself, so it goes on until its handle is stopped or its owner is disabled or
// destroyed.
rt::Routine Forever(Trace& t) {
    while (true) {
        t.Mark("tick");
        co_await rt::NextFrame();
    }
}

rt::Routine EndOfFrameThenFixed(Trace& t) {
    co_await rt::EndOfFrame();
    t.Mark("eof");
    co_await rt::NextFixedStep();
    t.Mark(rt::Time::inFixedTimeStep() ? "fixed" : "not-fixed");
}

}  // namespace

TEST(RoutineFrames, RunsAtOnceThenResumesAfterNFrames) {
    struct Case { int frames; std::vector<std::string> expect; };
    const Case cases[] = {
        {0, {"begin@0", "after@0"}},  // zero frames goes on in the same frame
        {1, {"begin@0", "after@1"}},
        {3, {"begin@0", "after@3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        // A new world for each case starts the frame count at 0 again, which the expected strings
        // rely on.
        rt::testing::World w;
        auto* h = rt::GameObject::Create("h")->AddComponent<Host>();
        Trace t;
        h->StartRoutine(WaitFrames(t, c.frames));
        w.Step(4);
        EXPECT_EQ(t.steps, c.expect);
    }
}

TEST_F(Routines, SecondsFollowScaledTime) {
    host->StartRoutine(WaitSeconds(trace, 0.5f));
    world.Step(29);
    EXPECT_EQ(trace.steps.size(), 1u);
    world.Step(1);  // 30 frames of 1/60 s
    EXPECT_EQ(trace.steps.back(), "after@30");

    trace.steps.clear();
    // Each frame now adds 1/120 s of scaled time, so the same 0.5 s takes 60 frames instead of 30.
    rt::Time::set_timeScale(0.5f);
    host->StartRoutine(WaitSeconds(trace, 0.5f));
    world.Step(59);
    EXPECT_EQ(trace.steps.size(), 1u);
    world.Step(1);
    EXPECT_EQ(trace.steps.size(), 2u);
}

TEST_F(Routines, UntilChecksOncePerFrame) {
    bool flag = false;
    host->StartRoutine(WaitUntil(trace, flag));
    world.Step(3);
    EXPECT_TRUE(trace.steps.empty());
    // Set between frames, the flag is first seen by the check on frame 4.
    flag = true;
    world.Step();
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"until@4"}));
}

TEST_F(Routines, NestedRoutineResumesItsParentWhenDone) {
    host->StartRoutine(Parent(trace));
    world.Step(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent@0", "child@0", "child-end@2", "parent-end@2"}));
}

TEST_F(Routines, EndOfFrameAndFixedStep) {
    world.Step();
    host->StartRoutine(EndOfFrameThenFixed(trace));
    world.Step(3);
    ASSERT_EQ(trace.steps.size(), 2u);
    EXPECT_EQ(trace.steps[0], "eof@2");  // started between frames: the end of the next one
    // A prefix test: the frame number is left open, as fixed steps of 0.02 s do not fall on every
    // 1/60 s frame.
    EXPECT_EQ(trace.steps[1].rfind("fixed@", 0), 0u);
}

TEST_F(Routines, StopByHandleDisableAndDestroy) {
    auto h = host->StartRoutine(Forever(trace));
    world.Step(2);
    EXPECT_TRUE(host->IsRoutineRunning(h));
    host->StopRoutine(h);
    // Stopping also empties the caller's handle.
    EXPECT_FALSE(h);
    world.Step(2);
    EXPECT_EQ(trace.steps.size(), 3u);  // @0, @1, @2

    trace.steps.clear();
    auto h2 = host->StartRoutine(Forever(trace));
    host->set_enabled(false);
    EXPECT_FALSE(host->IsRoutineRunning(h2));
    host->set_enabled(true);
    world.Step(2);
    EXPECT_EQ(trace.steps.size(), 1u) << "a disabled behaviour's routines do not come back";

    trace.steps.clear();
    host->StartRoutine(Forever(trace));
    rt::Destroy(host->gameObject());
    world.Step(2);
    EXPECT_EQ(trace.steps.size(), 1u);
}

TEST_F(Routines, StartOnInactiveBehaviourIsRefused) {
    host->gameObject()->SetActive(false);
    auto h = host->StartRoutine(Forever(trace));
    EXPECT_FALSE(h);
    EXPECT_TRUE(trace.steps.empty());
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "not started"));
}

TEST_F(Routines, StoppingAnotherBehavioursHandleDoesNothing) {
    auto* other = rt::GameObject::Create("o")->AddComponent<Host>();
    auto h = other->StartRoutine(Forever(trace));
    // A copy goes into the call, since StopRoutine can empty the handle it is given and h is
    // needed for the check below.
    auto copy = h;
    host->StopRoutine(copy);
    world.Step();
    EXPECT_TRUE(other->IsRoutineRunning(h));
}

TEST_F(Routines, RoutineThatDestroysItsOwnerEndsCleanly) {
    // Takes its data as parameters, which the coroutine stores; captures would live in the lambda
    // object and could dangle after a wait.
    auto body = [](Host* self, Trace& t) -> rt::Routine {
        co_await rt::NextFrame();
        rt::Destroy(self->gameObject());
        // Destroy returns here and the body runs on to its next wait, from which it is not
        // resumed.
        t.Mark("destroyed");
        co_await rt::NextFrame();
        t.Mark("never");
    };
    host->StartRoutine(body(host, trace));
    world.Step(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"destroyed@1"}));
}

TEST_F(Routines, InvokeCallsAfterDelayUnlessStopped) {
    int calls = 0;
    // 0.1 s is 6 frames: not called after 5, called once by 7.
    host->Invoke([&] { ++calls; }, 0.1f);
    world.Step(5);
    EXPECT_EQ(calls, 0);
    world.Step(2);
    EXPECT_EQ(calls, 1);
    host->Invoke([&] { ++calls; }, 0.1f);
    // A pending Invoke is dropped along with the routines.
    host->StopAllRoutines();
    world.Step(10);
    EXPECT_EQ(calls, 1);
}

namespace {
// Waits left at 0 or null are skipped and the others run one after another, so a wake frame can be
// put together from several waits.
rt::Routine Named(Trace& t, std::string name, float seconds, int frames, const bool* flag) {
    if (seconds > 0) co_await rt::Seconds(seconds);
    if (frames > 0) co_await rt::Frames(frames);
    if (flag) co_await rt::Until([flag] { return *flag; });
    t.Mark(name);
}
}  // namespace

// Waits of every kind that end in the same frame go on in the order their routines started,
// whatever their wake times; a routine started during the pass that needs no wait joins it.
TEST_F(Routines, RoutinesDueTogetherGoOnInTheOrderTheyStarted) {
    bool flag = false;
    host->StartRoutine(Named(trace, "late-timer", 0.05f, 0, nullptr));
    host->StartRoutine(Named(trace, "frames", 0, 3, nullptr));
    host->StartRoutine(Named(trace, "flag", 0, 0, &flag));
    // 0.01 s ends on frame 1 and two more frames lead to frame 3, together with the others.
    host->StartRoutine(Named(trace, "early-timer", 0.01f, 2, nullptr));
    auto stopped = host->StartRoutine(Named(trace, "stopped", 0.02f, 0, nullptr));
    host->StopRoutine(stopped);
    world.Step(2);
    EXPECT_TRUE(trace.steps.empty());
    flag = true;
    world.Step(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"late-timer@3", "frames@3", "flag@3", "early-timer@3"}));
}
