/*
 * Checks which hooks a component receives, and in what order, through creation, activation,
 * frames, destruction and shutdown. A recording component appends one string per hook to a shared
 * list, and most checks compare that list with an expected sequence after a call or a step of the
 * world. Optional callbacks let a test act from inside a hook, which is how it adds a component,
 * destroys an object or throws in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "tests/support/World.h"

namespace {

// Shared by all recorders, so that the order across components can be compared. The fixture's
// world can still add entries while it is torn down after a test's last check; SetUp drops them
// before the next test.
std::vector<std::string> g_calls;

// Records every hook it receives as "<name>.<hook>".
class Recorder : public rt::Behaviour {
public:
    std::string id = "r";
    // Each one runs after its hook's entry was pushed, so the entry is there even if the callback
    // throws or destroys the object.
    std::function<void(Recorder*)> onAwake, onStart, onUpdate;
    int updates = 0;

protected:
    void Awake() override {
        g_calls.push_back(id + ".Awake");
        if (onAwake) onAwake(this);
    }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override {
        g_calls.push_back(id + ".Start");
        if (onStart) onStart(this);
    }
    void Update() override {
        ++updates;
        g_calls.push_back(id + ".Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// On an active object Awake and OnEnable run inside AddComponent, before the id is set, so they
// are recorded as "r". Only later hooks carry the given id, unless the object is inactive when the
// component is added; then Awake waits and uses it too.
Recorder* Add(rt::GameObject* go, const std::string& id) {
    auto* r = go->AddComponent<Recorder>();
    r->id = id;
    return r;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    rt::testing::World world;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(Lifecycle, AwakeAndOnEnableAtOnceStartBeforeFirstUpdate) {
    auto* go = rt::GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable"}));
    world.Step();
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    auto* parent = rt::GameObject::Create("p");
    parent->SetActive(false);
    auto* child = rt::GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    // The child itself was never switched off: its inactive parent alone holds back Awake.
    auto* r = Add(child, "c");
    world.Step();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(r->isActiveAndEnabled());

    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "c.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(g_calls.back(), "c.OnEnable");  // Awake runs once
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Awake"), 1);
}

TEST_F(Lifecycle, ActivationCascadeRunsParentBeforeChildren) {
    auto* root = rt::GameObject::Create("root");
    root->SetActive(false);
    Add(root, "root");
    auto* a = rt::GameObject::Create("a");
    a->transform()->SetParent(root->transform());
    Add(a, "a");
    auto* b = rt::GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    Add(b, "b");
    root->SetActive(true);
    // Each object gets Awake and OnEnable as a pair before its child gets anything; Awake does not
    // run through the whole tree first.
    EXPECT_EQ(g_calls, (Calls{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_calls.clear();
    root->SetActive(false);
    // Switching off also goes from the parent down, not in reverse.
    EXPECT_EQ(g_calls, (Calls{"root.OnDisable", "a.OnDisable", "b.OnDisable"}));
}

TEST_F(Lifecycle, DisabledComponentStartsOnlyOnceEnabled) {
    auto* go = rt::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable have already run, but no frame has passed, so Start is still owed. It
    // stays owed through the two steps below and comes in the first frame after the component is
    // enabled again.
    r->set_enabled(false);
    world.Step(2);
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    g_calls.clear();
    r->set_enabled(true);
    world.Step();
    EXPECT_EQ(g_calls, (Calls{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* go = rt::GameObject::Create("a");
    auto* spawner = Add(go, "s");
    Recorder* added = nullptr;
    spawner->onUpdate = [&](Recorder* self) {
        // Adds just one component; without this check every frame would add another.
        if (!added) {
            added = self->gameObject()->AddComponent<Recorder>();
            added->id = "n";
        }
    };
    world.Step();
    // The component was added in the middle of this frame, so it waits. The second step gives it
    // Start and then its first Update.
    EXPECT_EQ(added->updates, 0);
    world.Step();
    EXPECT_EQ(added->updates, 1);
    auto start = std::find(g_calls.begin(), g_calls.end(), "n.Start");
    auto update = std::find(g_calls.begin(), g_calls.end(), "n.Update");
    ASSERT_NE(start, g_calls.end());
    EXPECT_LT(start, update);
}

TEST_F(Lifecycle, DestroyMarksAtOnceAndFreesAtEndOfFrame) {
    auto* go = rt::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    auto* child = rt::GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    rt::Ref<rt::GameObject> ref(go), childRef(child);
    rt::Ref<Recorder> rref(r);
    world.Step();
    g_calls.clear();

    // Only the root is passed in, but the mark reaches its components and its children too, so all
    // three references read null before a hook has run.
    rt::Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rref);
    EXPECT_TRUE(g_calls.empty()) << "callbacks wait for the end of the frame";
    EXPECT_EQ(rt::FindObjectOfType<Recorder>(), nullptr);
    world.Step();
    // The recorder was enabled, so OnDisable comes before OnDestroy. The child has no recorder and
    // adds no entries.
    EXPECT_EQ(g_calls, (Calls{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(rt::FindGameObject("child"), nullptr);
}

TEST_F(Lifecycle, DestroyedOrInactiveComponentsGetNoCallbacks) {
    auto* a = rt::GameObject::Create("a");
    auto* b = rt::GameObject::Create("b");
    auto* ra = Add(a, "a");
    auto* rb = Add(b, "b");
    // Gets Start and a first update out of the way for both objects before A's callback is set.
    world.Step();
    // A's update destroys B in the same frame: B must not be updated afterwards.
    ra->onUpdate = [&](Recorder*) { rt::Destroy(b); };
    b->SetActive(true);
    g_calls.clear();
    world.Step();
    // A count of 0 relies on A being updated before B, the order they were created in: B is
    // already marked when its turn comes.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.Update"), 0);
    (void)rb;
}

TEST_F(Lifecycle, DestroyingOnlyAComponentKeepsTheObject) {
    auto* go = rt::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    rt::Destroy(r);
    // The lookup skips the marked component before the frame ends, while the object itself is not
    // marked.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    world.Step();
    EXPECT_NE(rt::FindGameObject("a"), nullptr);
    EXPECT_EQ(go->components().size(), 1u);  // the transform
}

TEST_F(Lifecycle, AwakeThatDestroysItsObjectStopsTheCascade) {
    auto* root = rt::GameObject::Create("root");
    root->SetActive(false);
    auto* first = Add(root, "first");
    Add(root, "second");
    // The object is still inactive, so the callback is in place before Awake runs.
    first->onAwake = [](Recorder* self) { rt::Destroy(self->gameObject()); };
    root->SetActive(true);
    // The destroy inside Awake ends the activation there: the first recorder gets no OnEnable, and
    // the second is not woken at all.
    EXPECT_EQ(g_calls, (Calls{"first.Awake"}));
    world.Step();
    // No OnDisable, as the first was never enabled, and no OnDestroy for the second, as its Awake
    // never ran.
    EXPECT_EQ(g_calls, (Calls{"first.Awake", "first.OnDestroy"}));
}

TEST_F(Lifecycle, ShutdownRunsDisableAndDestroy) {
    auto* go = rt::GameObject::Create("a");
    go->AddComponent<Recorder>();
    // No frame has run, so Start is missing from the list, yet the closing hooks still come.
    world.engine().Shutdown();
    EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    auto* go = rt::GameObject::Create("a");
    auto* bad = Add(go, "bad");
    auto* good = Add(go, "good");
    // Throws in both frames, and this component was added before the good one. The good one still
    // counts 2 updates, so an exception ends that one hook call and not the frame.
    bad->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
    world.Step(2);
    EXPECT_EQ(good->updates, 2);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "boom"));
}

TEST_F(Lifecycle, FindAndQueriesSkipInactiveUnlessAsked) {
    auto* root = rt::GameObject::Create("root");
    auto* child = rt::GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    auto* grand = rt::GameObject::Create("grand");
    grand->transform()->SetParent(child->transform());
    Add(child, "c");
    Add(grand, "g");
    // This takes the grandchild out as well, since activity is inherited, so neither recorder is
    // found without the flag.
    child->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    auto all = root->GetComponentsInChildren<Recorder>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->id, "c");  // hierarchy order
    EXPECT_EQ(all[1]->id, "g");
    // The search upwards starts at the object itself: the grandchild's own "g" is found before its
    // parent's "c".
    EXPECT_EQ(grand->GetComponentInParent<Recorder>(true)->id, "g");
    EXPECT_EQ(rt::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(rt::FindObjectOfType<Recorder>(true), nullptr);
}
