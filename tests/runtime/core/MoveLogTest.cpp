/*
 * Checks a log that collects which watched transforms moved since it was last read. The tests
 * watch transforms, move them directly or through a parent, then take the list and compare the
 * object names in it. Taking empties the list, so each check sees only what happened since the one
 * before. The log and its transforms may go in either order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/MoveLog.h"
#include "runtime/core/Transform.h"
#include "tests/support/World.h"

using namespace rt;

namespace {

std::vector<std::string> Names(const std::vector<Transform*>& moved) {
    std::vector<std::string> out;
    for (Transform* t : moved) out.push_back(t->gameObject()->name());
    return out;
}

}  // namespace

TEST(MoveLog, ListsEachWatchedMoveOnceUntilTaken) {
    rt::testing::World world;
    auto* parent = GameObject::Create("Parent")->transform();
    auto* child = GameObject::Create("Child")->transform();
    // The parent is not watched, so its own moves can show only through the child.
    child->SetParent(parent);
    auto* loose = GameObject::Create("Loose")->transform();
    auto* other = GameObject::Create("Unwatched")->transform();
    MoveLog log;
    log.Watch(child);
    log.Watch(loose);
    log.Watch(loose);  // again: still one entry
    // Newly watched transforms are listed at once, so the watcher's first look sees them.
    EXPECT_EQ(Names(log.Take()), (std::vector<std::string>{"Child", "Loose"}));
    EXPECT_TRUE(log.Take().empty());

    struct Case {
        const char* what;
        // A plain function pointer can't capture, so every case is handed all four transforms and
        // names just those it uses.
        void (*move)(Transform* parent, Transform* child, Transform* loose, Transform* other);
        std::vector<std::string> listed;
    };
    // The cases share the transforms and the log and run in order; the Take after each one empties
    // the log for the next.
    const Case cases[] = {
        {"its own position", [](Transform*, Transform* c, Transform*, Transform*) { c->set_localPosition({1, 0, 0}); },
         {"Child"}},
        {"a parent's rotation moves the child",
         [](Transform* p, Transform*, Transform*, Transform*) { p->set_rotation(math::Euler({0, 30, 0})); }, {"Child"}},
        {"many changes, one entry, in the order of the first",
         [](Transform*, Transform* c, Transform* l, Transform*) {
             // Loose changes first and last with Child in between, yet it gets one entry and keeps
             // the place of its first change.
             l->set_localScale({2, 2, 2});
             c->set_position({0, 3, 0});
             l->set_position({5, 0, 0});
         },
         {"Loose", "Child"}},
        {"an unwatched transform is not listed",
         [](Transform*, Transform*, Transform*, Transform* o) { o->set_position({9, 9, 9}); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.move(parent, child, loose, other);
        EXPECT_EQ(Names(log.Take()), c.listed);
    }
}

TEST(MoveLog, AFreedTransformLeavesAndALogThatGoesFirstLetsGo) {
    rt::testing::World world;
    auto log = std::make_unique<MoveLog>();
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    log->Watch(a->transform());
    log->Watch(b->transform());
    // Drops the entries that watching alone creates, so the list taken later holds moves only.
    log->Take();
    a->transform()->set_position({1, 0, 0});
    b->transform()->set_position({1, 0, 0});
    // A is already listed as moved at this point. Its entry has to go when it is freed, or Take
    // would hand out a pointer to a dead transform.
    Destroy(a);
    world.Step(1);  // freed at the end of the frame
    EXPECT_EQ(Names(log->Take()), (std::vector<std::string>{"B"}));
    EXPECT_EQ(log->watchedCount(), 1u);
    // The log goes before the transform: later moves list nothing anywhere and nothing breaks.
    log.reset();
    b->transform()->set_position({2, 0, 0});
    Destroy(b);
    world.Step(1);
}
