/*
 * Drives animators built from JSON graphs through fixed frames and checks states, transitions,
 * parameters and events. Most tests get an object from MakeRig, set parameters or call Play,
 * advance the World, then read the state info or what the Recorder collected. Since a frame is
 * 1/60 s, the step counts follow directly from the lengths and durations in the JSON. The last
 * test leaves playback aside and feeds the loader broken files. Changing a time in the shared
 * customer graph therefore means recounting the steps in the tests that use it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "tests/support/World.h"

using rt::Animator;
using rt::AnimatorController;

namespace {

// A small customer-like graph: walk in, sit, idle; events on the idle and eat clips.
const char* kCustomer = R"({
  "parameters": [
    {"name": "Walk", "type": "trigger"},
    {"name": "Sit", "type": "trigger"},
    {"name": "Happy", "type": "trigger"},
    {"name": "IsHappy", "type": "bool", "default": true},
    {"name": "Reaction", "type": "int", "default": 3},
    {"name": "SpeedMultiplier", "type": "float", "default": 1}
  ],
  "layers": [{
    "name": "Base Layer",
    "default": "Idle",
    "states": [
      {"name": "Idle", "length": 2, "loop": true,
       "events": [{"time": 0, "function": "OnIdleStart"}, {"time": 1, "function": "OnIdle", "float": 0.5, "int": 7, "string": "hi"}]},
      {"name": "Walk", "length": 0.5, "loop": true, "speedParameter": "SpeedMultiplier"},
      {"name": "Sit", "length": 1, "events": [{"time": 0.25, "function": "OnGrab", "object": "templates/plate"}, {"time": 1, "function": "OnSat"}]},
      {"name": "GoOut", "length": 1}
    ],
    "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}], "duration": 0.2},
      {"from": "Walk", "to": "Sit", "conditions": [{"parameter": "Sit", "mode": "if"}]},
      {"from": "Sit", "to": "Idle", "exitTime": 1, "duration": 0.25},
      {"from": "*", "to": "GoOut", "conditions": [{"parameter": "Happy", "mode": "if"}, {"parameter": "Reaction", "mode": "greater", "value": 2}]}
    ]
  }]
})";

std::shared_ptr<AnimatorController> Load(const char* text) {
    // FromJson hands over sole ownership, and release moves it into the shared pointer that
    // SetController takes. A refused file gives a null controller here rather than a failure.
    return std::shared_ptr<AnimatorController>(AnimatorController::FromJson(text, "animators/test.json").release());
}

// Records every animation event delivered to its object.
class Recorder : public rt::Behaviour, public rt::AnimationEventReceiver {
public:
    std::vector<rt::AnimationEvent> events;
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.functionName);
        return out;
    }
    // Stores a copy, so tests can read the event after the delivery is over.
    void OnAnimationEvent(const rt::AnimationEvent& e) override { events.push_back(e); }
};

// Holds plain pointers and frees nothing; they must not be used once the object is destroyed.
struct Rig {
    rt::GameObject* go;
    Animator* animator;
    Recorder* recorder;
};

// The Recorder is attached before the controller is set, so it is in place when the default state
// raises its event at time 0.
Rig MakeRig(const char* text = kCustomer) {
    auto* go = rt::GameObject::Create("customer");
    auto* a = go->AddComponent<Animator>();
    auto* r = go->AddComponent<Recorder>();
    a->SetController(Load(text));
    return {go, a, r};
}

// Reads the layer that the argument-free call selects; the name is empty for an animator without a
// controller.
std::string Current(const Animator* a) { return a->GetCurrentAnimatorStateInfo().name; }

}  // namespace

TEST(Animator, TriggerTransitionAndExitTimeSequence) {
    rt::testing::World world;
    Rig rig = MakeRig();
    Animator* a = rig.animator;
    // Setting the controller enters the default state at once, with no frame needed.
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->GetNextAnimatorStateInfo().name, "");

    a->SetTrigger("Walk");
    world.Step(1);
    EXPECT_TRUE(a->IsInTransition());
    // During a cross-fade the state being left still counts as current, and the destination is
    // reported as the next one until the fade ends.
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(a->GetNextAnimatorStateInfo().name, "Walk");
    // The fade takes 0.2 * 60 = 12 frames, counted after the one that took the trigger.
    world.Step(12);  // 0.2 s of cross-fade
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(Current(a), "Walk");
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(), 0.5f);

    a->SetTrigger("Sit");
    world.Step(1);  // no duration: the switch is immediate
    EXPECT_EQ(Current(a), "Sit");
    EXPECT_FALSE(a->IsInTransition());
    // The frame that switched left Sit at time 0, so 59 more frames of a 1 s clip give a
    // normalized time of 59/60, just short of the exit time.
    world.Step(59);
    EXPECT_EQ(Current(a), "Sit");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 59.0f / 60, 1e-4f);
    world.Step(1);  // exit time 1 reached: cross-fade back to Idle
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetNextAnimatorStateInfo().name, "Idle");
    // The fade back lasts 0.25 * 60 = 15 frames.
    world.Step(15);
    EXPECT_EQ(Current(a), "Idle");
}

TEST(Animator, TriggersWaitUntilATransitionTakesThem) {
    rt::testing::World world;
    Rig rig = MakeRig();
    Animator* a = rig.animator;
    a->SetTrigger("Sit");  // no transition from Idle takes it yet
    world.Step(5);
    EXPECT_EQ(Current(a), "Idle");
    a->SetTrigger("Walk");
    // One frame to take the trigger and 12 for the fade.
    world.Step(13);
    EXPECT_EQ(Current(a), "Walk");
    world.Step(1);  // the old Sit trigger was still set
    EXPECT_EQ(Current(a), "Sit");

    // Any-state transition with a trigger and an int condition; ResetTrigger withdraws it.
    a->SetTrigger("Happy");
    // Reaction is still at its default 3, which passes "greater than 2", so nothing but the reset
    // keeps GoOut from being entered.
    a->ResetTrigger("Happy");
    world.Step(2);
    EXPECT_EQ(Current(a), "Sit");
    // With 1 the number condition fails, so the trigger stays set and unused. All the steps here
    // add up to far less than the 60 frames of Sit, which keeps its own exit out of the way.
    a->SetInteger("Reaction", 1);
    a->SetTrigger("Happy");
    world.Step(2);
    EXPECT_EQ(Current(a), "Sit");
    // Happy is not set again: the waiting trigger fires on the first frame in which 4 > 2 also
    // holds.
    a->SetInteger("Reaction", 4);
    world.Step(1);
    EXPECT_EQ(Current(a), "GoOut");
    world.Step(3);
    EXPECT_EQ(Current(a), "GoOut");  // the trigger was consumed: no re-entry into itself
}

TEST(Animator, EventsFireOncePerPassAtTheirTimes) {
    rt::testing::World world;
    Rig rig = MakeRig();
    world.Step(1);
    EXPECT_EQ(rig.recorder->Names(), (std::vector<std::string>{"OnIdleStart"}));
    // With the first frame this makes 60, and an event is raised on the frame that reaches its
    // time exactly.
    world.Step(59);  // t = 1.0 s: OnIdle
    ASSERT_EQ(rig.recorder->events.size(), 2u);
    // The reference points into the recorder's vector, so it is good only until the next event is
    // added; the checks on it come before the next step.
    const rt::AnimationEvent& e = rig.recorder->events[1];
    EXPECT_EQ(e.functionName, "OnIdle");
    EXPECT_FLOAT_EQ(e.floatParameter, 0.5f);
    EXPECT_EQ(e.intParameter, 7);
    EXPECT_EQ(e.stringParameter, "hi");
    EXPECT_EQ(e.animatorStateInfo.name, "Idle");
    EXPECT_EQ(e.animator, rig.animator);
    // Over 240 frames the 2 s clip passes time 0 at 0, 2 and 4 s and time 1 at 1 and 3 s, which
    // gives five events in that order.
    world.Step(180);  // 4 s in all: two full loops of 2 s and the start of the third
    EXPECT_EQ(rig.recorder->Names(),
              (std::vector<std::string>{"OnIdleStart", "OnIdle", "OnIdleStart", "OnIdle", "OnIdleStart"}));

    // A clip that does not loop raises its events once, also the one on its last frame.
    rig.recorder->events.clear();
    rig.animator->Play("Sit");
    world.Step(120);
    auto names = rig.recorder->Names();
    // Sit goes back to Idle within these 120 frames, and Idle adds events of its own, so the two
    // names are counted instead of comparing the whole list.
    EXPECT_EQ(std::count(names.begin(), names.end(), "OnGrab"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "OnSat"), 1);
}

TEST(Animator, SpeedZeroFreezesAndNegativeSpeedPlaysBackwards) {
    rt::testing::World world;
    Rig rig = MakeRig();
    Animator* a = rig.animator;
    world.Step(30);
    // Half a second into the 2 s clip, so 0.25.
    float t = a->GetCurrentAnimatorStateInfo().normalizedTime;
    a->speed = 0;
    rig.recorder->events.clear();
    world.Step(120);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, t);
    EXPECT_TRUE(rig.recorder->events.empty());

    // Entered while playing backwards, a clip starts from its end and raises its events in reverse.
    a->speed = -1;
    a->Play("Sit");
    // Sixty frames at speed -1 take the 1 s clip from its end to its start, passing OnSat at 1 s
    // before OnGrab at 0.25 s.
    world.Step(60);
    EXPECT_EQ(rig.recorder->Names(), (std::vector<std::string>{"OnSat", "OnGrab"}));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0, 1e-4f);
    // The speed in the state info stays positive when the animator runs backwards; a receiver that
    // needs the direction has to multiply the two.
    EXPECT_LT(rig.recorder->events[0].animatorStateInfo.speed * a->speed, 0);

    // A speed parameter multiplies the state's own speed.
    a->speed = 1;
    a->Play("Walk");
    a->SetFloat("SpeedMultiplier", 2);
    world.Step(15);  // 0.25 s at double speed over a 0.5 s clip
    // 0.25 s * 2 / 0.5 s = 1. A looping state reports the full pass as 1 and does not wrap to 0.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().speedMultiplier, 2);
}

TEST(Animator, ReactivationResetsParametersAndStates) {
    rt::testing::World world;
    Rig rig = MakeRig();
    Animator* a = rig.animator;
    a->SetBool("IsHappy", false);
    a->SetFloat("SpeedMultiplier", 3);
    a->SetTrigger("Walk");
    world.Step(20);
    EXPECT_EQ(Current(a), "Walk");
    rig.go->SetActive(false);
    rig.go->SetActive(true);
    // The reset happens during the switch off and on, since no frame runs before these checks.
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_TRUE(a->GetBool("IsHappy"));
    EXPECT_FLOAT_EQ(a->GetFloat("SpeedMultiplier"), 1);
    EXPECT_EQ(a->GetInteger("Reaction"), 3);

    // The same when the component alone is switched off and on; the speed is not a parameter.
    a->speed = 0.5f;
    a->SetBool("IsHappy", false);
    a->set_enabled(false);
    world.Step(1);
    a->set_enabled(true);
    EXPECT_TRUE(a->GetBool("IsHappy"));
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
}

TEST(Animator, ParameterQueriesAndMistakes) {
    rt::testing::World world;
    Rig rig = MakeRig();
    Animator* a = rig.animator;
    EXPECT_TRUE(a->HasParameter("Blink") == false);
    EXPECT_TRUE(a->HasParameter("SpeedMultiplier"));
    EXPECT_EQ(a->parameterCount(), 6);
    // Each wrong write leaves the stored value alone: Reaction keeps its default 3 after the bool,
    // and SpeedMultiplier keeps 1 after the infinity. For the first two the log must also name the
    // parameter.
    a->SetTrigger("Nope");
    a->SetBool("Reaction", true);  // an int
    a->SetFloat("SpeedMultiplier", std::numeric_limits<float>::infinity());
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "\"Nope\" does not exist"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "\"Reaction\" has another type"));
    EXPECT_FLOAT_EQ(a->GetFloat("SpeedMultiplier"), 1);
    EXPECT_EQ(a->GetInteger("Reaction"), 3);
    // Play reports an unknown state through its result.
    EXPECT_FALSE(a->Play("Nowhere"));

    // Without a controller everything answers neutrally.
    auto* bare = rt::GameObject::Create("bare")->AddComponent<Animator>();
    world.Step(1);
    EXPECT_EQ(Current(bare), "");
    EXPECT_FALSE(bare->IsInTransition());
    EXPECT_FALSE(bare->HasParameter("Walk"));
}

TEST(Animator, EventObjectsComeFromTheResolverAndReceiversMayDestroyTheObject) {
    rt::testing::World world;
    auto ctl = Load(kCustomer);
    auto* plate = rt::GameObject::Create("plate");
    // Object paths in the events are looked up through this callback, here before the controller
    // goes to the animator.
    ctl->ResolveObjects([&](const std::string& path) -> rt::Object* { return path == "templates/plate" ? plate : nullptr; });
    auto* go = rt::GameObject::Create("customer");
    auto* a = go->AddComponent<Animator>();
    // Member functions of a local class cannot use the automatic variables of the enclosing
    // function, so these are static. They keep their values if the test runs again in the same
    // process, hence the explicit reset.
    static rt::Object* seen;
    static int calls;
    seen = nullptr;
    calls = 0;
    struct Destroyer : rt::Behaviour, rt::AnimationEventReceiver {
        void OnAnimationEvent(const rt::AnimationEvent& e) override {
            ++calls;
            seen = e.objectReferenceParameter;
            // Destroys the object from within the event delivery, while its own animator is still
            // raising events.
            rt::Destroy(gameObject());
        }
    };
    go->AddComponent<Destroyer>();
    a->SetController(ctl);
    // Called before any frame runs, so Idle never raises its event at time 0, which would
    // otherwise be counted as a call.
    a->Play("Sit");
    world.Step(1);
    EXPECT_EQ(calls, 0);
    world.Step(90);  // OnGrab at 0.25 s destroys the customer; OnSat never arrives
    // 91 frames run well past the end of the 1 s clip, so a surviving customer would also have
    // received OnSat and raised the count.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, plate);
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);

    auto ctl2 = Load(kCustomer);
    // A path that resolves to nothing is reported by name in a warning.
    ctl2->ResolveObjects([](const std::string&) -> rt::Object* { return nullptr; });
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "templates/plate"));
}

TEST(Animator, LayersRunTheirOwnStates) {
    rt::testing::World world;
    // The first layer gives neither a name nor a default and starts in its one state. Blink is
    // used by the second layer alone, so the first has to stay in Swim.
    Rig rig = MakeRig(R"({
      "parameters": [{"name": "Blink", "type": "trigger"}],
      "layers": [
        {"states": [{"name": "Swim", "length": 1, "loop": true}]},
        {"name": "Face", "default": "Open", "states": [{"name": "Open", "length": 1, "loop": true}, {"name": "Shut", "length": 0.1}],
         "transitions": [{"from": "Open", "to": "Shut", "conditions": [{"parameter": "Blink", "mode": "if"}]},
                         {"from": "Shut", "to": "Open", "exitTime": 1}]}
      ]})");
    Animator* a = rig.animator;
    EXPECT_EQ(a->layerCount(), 2);
    a->SetTrigger("Blink");
    world.Step(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Swim");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "Shut");
    // Shut lasts 0.1 * 60 = 6 frames and leaves without a fade; the seventh is a margin.
    world.Step(7);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "Open");
    // A layer index out of range gives an empty state info.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(5).name, "");
}

TEST(Animator, AHugeSpeedOnAShortLoopRaisesABoundedNumberOfEventsAFrame) {
    rt::testing::World world;
    Rig rig = MakeRig(R"({"parameters": [{"name": "M", "type": "float", "default": 1}],
      "layers": [{"states": [{"name": "Spin", "length": 0.001, "loop": true, "speed": 1e30, "speedParameter": "M",
                              "events": [{"time": 0, "function": "Tick"}]}]}]})");
    // 0.001 s is the shortest length above zero that the loader accepts, so this file must still
    // load.
    ASSERT_NE(rig.animator->runtimeController(), nullptr);
    world.Step(1);
    rig.recorder->events.clear();
    rig.animator->SetFloat("M", 1e30f);  // the position grows past where adding one changes it
    // Even with M at 1, a frame covers about 1e30 / 60 / 0.001 = 1.7e31 passes. Raising an event
    // for each could not finish, so the count has to be capped, yet it must not fall to zero.
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(1);
        EXPECT_GT(rig.recorder->events.size(), 0u);
        EXPECT_LE(rig.recorder->events.size(), 65u);
        EXPECT_TRUE(std::isfinite(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime)) << "1e30 x 1e30 overflows";
        rig.recorder->events.clear();
    }
}

TEST(AnimatorController, RefusesBadFilesNamingThePlace) {
    struct Case {
        const char* what;
        const char* text;
        // A fragment that must occur in the logged error, mostly the path to the faulty entry.
        const char* logged;
    };
    // List positions in the paths start at 0. For a duplicate the path names the second entry,
    // states/1, and for a wrong condition it goes down to the field at fault.
    const Case cases[] = {
        {"not JSON", "{\"layers\": [", "not valid JSON"},
        {"no layers", R"({"parameters": []})", "missing \"layers\""},
        {"empty layer", R"({"layers": [{"states": []}]})", "/layers/0/states: expected at least one state"},
        {"bad parameter type", R"({"parameters": [{"name": "A", "type": "colour"}], "layers": [{"states": [{"name": "S"}]}]})",
         "/parameters/0/type"},
        {"duplicate state", R"({"layers": [{"states": [{"name": "S"}, {"name": "S"}]}]})", "/layers/0/states/1/name"},
        {"negative length", R"({"layers": [{"states": [{"name": "S", "length": -1}]}]})", "/layers/0/states/0/length"},
        {"a length too short to play", R"({"layers": [{"states": [{"name": "S", "length": 1e-30, "loop": true, "events": [{"time": 0, "function": "F"}]}]}]})",
         "/layers/0/states/0/length: expected 0 or a length of at least 0.001 seconds"},
        {"event after the clip", R"({"layers": [{"states": [{"name": "S", "length": 1, "events": [{"time": 2, "function": "F"}]}]}]})",
         "/layers/0/states/0/events/0/time"},
        {"unknown destination", R"({"layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T", "exitTime": 1}]}]})",
         "/layers/0/transitions/0/to"},
        {"trigger compared as a number",
         R"({"parameters": [{"name": "Go", "type": "trigger"}], "layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "Go", "mode": "greater", "value": 1}]}]}]})",
         "/layers/0/transitions/0/conditions/0/mode"},
        {"transition that can never be decided", R"({"layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}]}]})",
         "needs conditions or an exit time"},
        {"speed parameter of the wrong kind",
         R"({"parameters": [{"name": "M", "type": "bool"}], "layers": [{"states": [{"name": "S", "speedParameter": "M"}]}]})",
         "/layers/0/states/0/speedParameter"},
        {"string where a number goes", R"({"layers": [{"states": [{"name": "S", "length": "long"}]}]})", "expected a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so a message from an earlier case cannot satisfy a later
        // check.
        rt::LogCapture log;
        // One mistake refuses the whole file: the result is null, not a partly filled controller.
        EXPECT_EQ(AnimatorController::FromJson(c.text, "animators/bad.json"), nullptr);
        EXPECT_TRUE(log.Contains(rt::LogLevel::Error, "animators/bad.json")) << c.what;
        EXPECT_TRUE(log.Contains(rt::LogLevel::Error, c.logged)) << c.what;
    }
}
