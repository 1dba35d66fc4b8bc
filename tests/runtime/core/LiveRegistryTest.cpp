/*
 * Checks a registry that keeps the live components of one type in the order they went live. The
 * test component reports each live change to the registry, and a helper reads the entries back as
 * numbers. Disabling, deactivating or destroying takes an entry out, and coming back puts it at
 * the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/LiveRegistry.h"
#include "tests/support/World.h"

namespace {

class Lamp : public rt::Behaviour {
public:
    int n = 0;
    void OnLiveChanged(bool live) override {
        rt::Behaviour::OnLiveChanged(live);
        rt::LiveRegistry<Lamp>::Set(this, live);
    }
};

std::vector<int> Live() {
    std::vector<int> out;
    for (Lamp* l : rt::LiveRegistry<Lamp>::All()) out.push_back(l->n);
    return out;
}

// The lamp is already registered when n is set; this works because the registry holds pointers and
// Live() reads n later.
Lamp* Make(int n) {
    auto* l = rt::GameObject::Create("lamp")->AddComponent<Lamp>();
    l->n = n;
    return l;
}

}  // namespace

TEST(LiveRegistry, KeepsTheOrderComponentsWentLiveIn) {
    rt::testing::World world;
    Lamp* a = Make(1);
    Lamp* b = Make(2);
    Lamp* c = Make(3);
    EXPECT_EQ(Live(), (std::vector<int>{1, 2, 3}));
    b->set_enabled(false);
    EXPECT_EQ(Live(), (std::vector<int>{1, 3}));
    b->set_enabled(true);  // back at the end, as it went live last
    EXPECT_EQ(Live(), (std::vector<int>{1, 3, 2}));
    a->gameObject()->SetActive(false);
    rt::Destroy(c->gameObject());
    world.Step();
    EXPECT_EQ(Live(), (std::vector<int>{2}));
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Live(), (std::vector<int>{2, 1}));
}

// Objects opened and closed many times (a scene visited again and again) leave no growing list.
TEST(LiveRegistry, ManyComingsAndGoingsLeaveNoHolesBehind) {
    rt::testing::World world;
    std::vector<Lamp*> lamps;
    for (int i = 0; i < 200; ++i) lamps.push_back(Make(i));
    // Each round removes and re-adds all 200 lamps in the same order, so the list still runs from
    // 0 to 199 afterwards.
    for (int round = 0; round < 50; ++round) {
        for (Lamp* l : lamps) l->set_enabled(false);
        for (Lamp* l : lamps) l->set_enabled(true);
    }
    for (int i = 0; i < 100; ++i) rt::Destroy(lamps[static_cast<size_t>(i)]->gameObject());
    world.Step();
    for (int i = 0; i < 100; ++i) Make(1000 + i);
    auto live = Live();
    ASSERT_EQ(live.size(), 200u);
    EXPECT_EQ(live.front(), 100);
    EXPECT_EQ(live.back(), 1099);
    // The bound is 2 * 200 + 64 = 464, while 200 + 50 * 200 + 100 = 10300 entries were added in
    // all, so removed places must be given back.
    EXPECT_LE(world.engine().Service<rt::LiveRegistry<Lamp>>().capacityInUse(), 2 * live.size() + 64);
}
