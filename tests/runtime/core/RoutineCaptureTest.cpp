#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "tests/support/World.h"

// What a routine's wait condition captures lives as long as the routine, no longer: a shared
// owner in the condition of a child routine must not outlive the objects it points at, and a
// child must not outlive the parent that waits for it.
namespace {

class Host : public rt::Behaviour {
public:
    int touches = 0;
    rt::RoutineHandle parent;
};

// Touches its host when it goes, as a load operation tells its manager.
struct Load {
    explicit Load(Host* h) : host(h) {}
    ~Load() { ++host->touches; }
    Host* host;
    bool done = false;
};

rt::Routine WaitFor(std::shared_ptr<Load> load) {
    auto loaded = [load] { return load->done; };
    co_await rt::Until(loaded);
}

rt::Routine WaitInChild(std::shared_ptr<Load> load, bool* after) {
    co_await WaitFor(std::move(load));
    *after = true;
}

}  // namespace

TEST(RoutineCaptures, AChildsConditionGoesWithItsRoutine) {
    struct Case {
        const char* name;
        void (*end)(Host*);
    };
    const Case cases[] = {
        {"owner destroyed", [](Host* h) { rt::Destroy(h->gameObject()); }},
        {"owner disabled", [](Host* h) { h->set_enabled(false); }},
        {"routines stopped", [](Host* h) { h->StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::testing::World world;
        auto* host = rt::GameObject::Create("host")->AddComponent<Host>();
        bool after = false;
        std::weak_ptr<Load> watch;
        {
            auto load = std::make_shared<Load>(host);
            watch = load;
            host->StartRoutine(WaitInChild(std::move(load), &after));
        }
        world.Step(2);
        ASSERT_FALSE(watch.expired());
        c.end(host);
        EXPECT_TRUE(watch.expired()) << "the condition's capture outlived its routine";
        EXPECT_EQ(host->touches, 1);
        world.Step(2);
        EXPECT_FALSE(after);
    }
}

// The engine ends with a routine waiting: the capture goes while its host still exists
// (under the sanitizers, a late release touches freed memory).
TEST(RoutineCaptures, EngineEndReleasesConditionsBeforeFreeingObjects) {
    int touchesSeen = -1;
    {
        rt::testing::World world;
        auto* host = rt::GameObject::Create("host")->AddComponent<Host>();
        bool after = false;
        host->StartRoutine(WaitInChild(std::make_shared<Load>(host), &after));
        world.Step(3);
        struct Watch : rt::Behaviour {
            Host* host = nullptr;
            int* seen = nullptr;
            void OnDestroy() override { *seen = host->touches; }
        };
        auto* watch = rt::GameObject::Create("watch")->AddComponent<Watch>();
        watch->host = host;
        watch->seen = &touchesSeen;
    }
    EXPECT_EQ(touchesSeen, 1) << "the capture was still held when the objects went";
}

// A child whose first steps stop its parent ends with it; it does not later resume a parent
// that is gone.
TEST(RoutineCaptures, ChildThatStopsItsParentEndsWithIt) {
    rt::testing::World world;
    auto* host = rt::GameObject::Create("host")->AddComponent<Host>();
    auto load = std::make_shared<Load>(host);
    bool childEnded = false, parentEnded = false;
    auto child = [](Host* h, std::shared_ptr<Load> l, bool* ended) -> rt::Routine {
        h->StopRoutine(h->parent);
        auto loaded = [l] { return l->done; };
        co_await rt::Until(loaded);
        *ended = true;
    };
    auto parent = [&](Host* h) -> rt::Routine {
        co_await rt::NextFrame();
        co_await child(h, load, &childEnded);
        parentEnded = true;
    };
    host->parent = host->StartRoutine(parent(host));
    world.Step(2);
    load->done = true;
    world.Step(3);
    EXPECT_FALSE(childEnded);
    EXPECT_FALSE(parentEnded);
    EXPECT_EQ(load.use_count(), 1) << "the stopped child still holds its condition";
}
