/*
 * Drives Input in two ways, by feeding raw pointer events and by playing an InputScript, and
 * checks what game code would read in each frame. Fed events become visible at the next World
 * step, so every test feeds or plays first, steps, and then reads touches, mouse buttons or keys.
 * The script tests count frames from time zero, which is the first step after Play. The last tests
 * cover the JSON form of a script and the errors logged when it is refused.
 */
#include <gtest/gtest.h>

#include "runtime/input/Input.h"
#include "runtime/input/InputScript.h"
#include "tests/support/World.h"

using rt::Input;
using rt::InputScript;
using rt::KeyCode;
using rt::TouchPhase;
using rt::Vec2;

TEST(InputTouches, PhasesFollowThePointerAcrossFrames) {
    rt::testing::World world;
    Input::FeedPointerDown(0, {10, 20});
    // The press takes effect in this step. Began and the button-down flag last for this one frame,
    // and the next one reads Stationary with the button still held.
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedPointerMove(0, {15, 20});
    Input::FeedPointerMove(0, {18, 24});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Both moves fall into one frame, so the delta spans from the last frame's position (10, 20)
    // to (18, 24), giving (8, 4). Measured from the previous move alone it would be (3, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(8, 4));
    Input::FeedPointerUp(0, {18, 24});
    world.Step();
    // A released touch stays listed for one more frame, so that a reader polling once a frame can
    // see it end. Only the following step drops it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTouches, FingersKeepTheirIdsAndOnlyTheFirstReadsAsTheMouse) {
    rt::testing::World world;
    Input::FeedPointerDown(0, {10, 10});
    Input::FeedPointerDown(3, {50, 50});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // GetTouch takes an index into the current list, not a finger id: index 1 holds finger 3.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(50, 50));
    EXPECT_FALSE(Input::GetMouseButton(1)) << "a second finger is not the secondary button";
    Input::FeedPointerUp(0, {10, 10});
    world.Step();
    // IsPointerHeld takes the finger id instead, so finger 3 is still found by its own number
    // after finger 0 has lifted.
    EXPECT_TRUE(Input::IsPointerHeld(3));
    EXPECT_FALSE(Input::IsPointerHeld(0));
}

TEST(InputTouches, SecondaryButtonIsAMouseButtonButNotATouch) {
    rt::testing::World world;
    Input::FeedMouseButton(1, true, {30, 30});
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
    // The secondary button does have a pointer id of its own, even though it adds no touch.
    EXPECT_TRUE(Input::PointerWentDown(Input::kSecondaryPointerId));
    Input::FeedMouseButton(1, false, {30, 30});
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST(InputTouches, StrayReleasesAndCancelsAreHandled) {
    rt::testing::World world;
    Input::FeedPointerUp(4, {1, 1});  // never pressed
    world.Step();
    // A release without a press is dropped entirely: it yields neither an up event nor a touch.
    EXPECT_FALSE(Input::PointerWentUp(4));
    EXPECT_EQ(Input::touchCount(), 0);

    Input::FeedPointerDown(2, {5, 5});
    world.Step();
    Input::FeedPointerCancel(2);
    world.Step();
    // A cancelled touch is reported for one frame like an ended one, but it no longer counts as
    // held in that frame.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::IsPointerHeld(2));
}

TEST(InputDragThreshold, ScalesWithDpi) {
    struct Case { float dpi; float px; };
    // The expected threshold is dpi / 16, so 160 gives 10 and 96 gives 6. At 8 dpi that would be
    // 0.5, which is raised to the minimum of 1. Zero or negative dpi falls back to 10.
    const Case cases[] = {{160, 10}, {320, 20}, {480, 30}, {96, 6}, {8, 1}, {0, 10}, {-5, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_FLOAT_EQ(Input::DragThresholdForDpi(c.dpi), c.px);
    }
    rt::testing::World world;
    EXPECT_FLOAT_EQ(Input::dragThreshold(), 10);
    // A negative threshold is refused with a warning, and the earlier value of 10 stays in force.
    Input::set_dragThreshold(-1);
    EXPECT_FLOAT_EQ(Input::dragThreshold(), 10);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "drag threshold"));
}

TEST(InputScriptPlayback, TapPressesThenReleasesOnTheNextFrame) {
    rt::testing::World world;
    // Script time is zero in the first step, so a tap at two frames shows up in the third step,
    // with its release in the fourth.
    Input::Play(InputScript().Tap({100, 200}, 2 * rt::testing::World::kFrame));
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        world.Step();
        seen.push_back(Input::GetMouseButtonDown(0) ? "down" : Input::GetMouseButtonUp(0) ? "up" : "-");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "down", "up", "-"}));
    // The pointer position outlives the release and stays where the tap was.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    EXPECT_FALSE(Input::IsScriptPlaying());
}

TEST(InputScriptPlayback, DragMovesOverFramesAndEndsAtItsTarget) {
    rt::testing::World world;
    const double f = rt::testing::World::kFrame;
    // The arguments after the two points are the duration, the start time and the pointer id.
    Input::Play(InputScript().Drag({0, 0}, {60, 30}, 4 * f, 0, 1));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        world.Step();
        // Each frame covers a quarter of the way, 60 / 4 = 15, so x reads 15, 30, 45 and 60.
        xs.push_back(Input::GetTouch(0).position.x);
    }
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], 15, 1e-3);
    EXPECT_NEAR(xs[1], 30, 1e-3);
    EXPECT_NEAR(xs[2], 45, 1e-3);
    EXPECT_NEAR(xs[3], 60, 1e-3);
    // The release falls in the same frame as the arrival, so the Ended touch already carries the
    // exact target position.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(60, 30));
}

TEST(InputScriptPlayback, KeysAreHeldForTheirTime) {
    rt::testing::World world;
    const double f = rt::testing::World::kFrame;
    // Escape has no hold time and comes up one frame after it goes down. Space goes down at frame
    // time 1 and is held for 3, so it comes up at 4, which is the fifth step.
    Input::Play(InputScript().Key(KeyCode::Escape, 0).Key(KeyCode::Space, f, 3 * f));
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    world.Step(2);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

TEST(InputScriptPlayback, StoppingReleasesWhatIsHeld) {
    rt::testing::World world;
    Input::Play(InputScript().Drag({0, 0}, {100, 0}, 1.0, 0).Key(KeyCode::A, 0, 1.0));
    // The drag and the key both run for a full second, so three frames in, both are still down
    // when the script is stopped.
    world.Step(3);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::StopScript();
    // The releases arrive with the next step as ordinary up events, so code waiting for a button
    // or key to come up is not left hanging.
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::IsScriptPlaying());
}

TEST(InputScriptJson, ReadsEveryEventKind) {
    auto script = InputScript::FromJson(R"({"events": [
        {"type": "tap", "at": 0.5, "x": 100, "y": 200},
        {"type": "drag", "at": 1, "from": [1, 2], "to": [3, 4], "duration": 0.25, "pointer": 2},
        {"type": "key", "at": 2, "key": "Back", "hold": 0.1}]})");
    ASSERT_TRUE(script);
    ASSERT_EQ(script->events().size(), 3u);
    // A tap has a single point, which is kept in the event's from field.
    EXPECT_EQ(script->events()[0].from, Vec2(100, 200));
    EXPECT_EQ(script->events()[1].pointer, 2);
    EXPECT_EQ(script->events()[1].to, Vec2(3, 4));
    // The key name "Back" reads as Escape.
    EXPECT_EQ(script->events()[2].key, KeyCode::Escape);
    // The duration is the latest end among the events: the tap is at 0.5, the drag ends at 1.25
    // and the key at 2 + 0.1 = 2.1.
    EXPECT_DOUBLE_EQ(script->duration(), 2.1);
}

TEST(InputScriptJson, RefusesBadScriptsWithAReason) {
    // Pairs a broken script with a fragment of the error it must log, so a script refused for the
    // wrong reason also fails.
    struct Case { const char* what; const char* json; const char* reason; };
    const Case cases[] = {
        {"not json", "{oops", "not a script"},
        {"no events", R"({"taps": []})", "not a script"},
        {"unknown type", R"({"events": [{"type": "pinch", "at": 0}]})", "unknown type"},
        {"negative time", R"({"events": [{"type": "tap", "at": -1, "x": 0, "y": 0}]})", "\"at\""},
        {"tap without y", R"({"events": [{"type": "tap", "at": 0, "x": 0}]})", "x and y"},
        {"drag point malformed", R"({"events": [{"type": "drag", "at": 0, "from": [1], "to": [1, 2], "duration": 1}]})", "from and to"},
        {"unknown key", R"({"events": [{"type": "key", "at": 0, "key": "Hyper"}]})", "unknown key"},
        {"bad pointer", R"({"events": [{"type": "tap", "at": 0, "x": 0, "y": 0, "pointer": -3}]})", "pointer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps an earlier case's error from satisfying this one.
        rt::LogCapture log;
        EXPECT_FALSE(InputScript::FromJson(c.json));
        EXPECT_TRUE(log.Contains(rt::LogLevel::Error, c.reason));
    }
    rt::LogCapture log;
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.json"));
    EXPECT_TRUE(log.Contains(rt::LogLevel::Error, "cannot open"));
}
