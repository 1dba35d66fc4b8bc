#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/scene/StateHash.h"
#include "tests/support/World.h"

namespace {

class Tag : public rt::Behaviour {
public:
    int n = 0;
};

std::vector<int> Found() {
    std::vector<int> out;
    for (Tag* t : rt::Object::FindAllOfType<Tag>()) out.push_back(t->n);
    return out;
}

Tag* Make(int n) {
    auto* t = rt::GameObject::Create("tag " + std::to_string(n))->AddComponent<Tag>();
    t->n = n;
    return t;
}

// What a short world makes of itself: objects found in order, and the state of the whole.
std::pair<std::vector<int>, uint64_t> PlayShort() {
    rt::testing::World w(7);
    for (int i = 1; i <= 4; ++i) Make(i);
    w.Step(2);
    return {Found(), rt::WorldState::Now().objects};
}

// Objects are found in slot order: a world that frees its objects in a scrambled order must not
// hand the next world its slots in that order, or one seed plays differently after another test.
TEST(WorldReset, ANewWorldFindsItsObjectsInTheOrderItMadeThemWhateverTheLastOneFreed) {
    const auto first = PlayShort();
    EXPECT_EQ(first.first, (std::vector<int>{1, 2, 3, 4}));
    {
        rt::testing::World w(8);
        std::vector<Tag*> tags;
        for (int i = 0; i < 12; ++i) tags.push_back(Make(100 + i));
        for (int i : {7, 2, 10, 0, 5, 11, 3}) rt::Destroy(tags[static_cast<size_t>(i)]->gameObject());
        w.Step(1);
        Make(200);
    }
    const auto again = PlayShort();
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(again.second, first.second) << "the same world, slot for slot";
}

}  // namespace
