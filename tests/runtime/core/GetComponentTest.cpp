#include <gtest/gtest.h>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "tests/support/World.h"

namespace {

// Classes whose base parts do not start where the component does, so a kept offset that was
// wrong, or kept for the wrong class, would hand out a pointer into the wrong part.
struct Tappable {
    virtual ~Tappable() = default;
    int taps = 0;
};
struct Scored {
    virtual ~Scored() = default;
    int score = 7;
};
class Plain : public rt::Behaviour {};
class Button : public rt::Behaviour, public Tappable {};
class ScoredButton : public Button, public Scored {};
class Sign : public rt::Behaviour, public Scored {};

}  // namespace

// Asked in every order, twice (the second answer comes from what was kept), GetComponent gives
// what dynamic_cast gives, for bases, interfaces and classes that are not what is asked for.
TEST(GetComponent, AnswersAsDynamicCastForEveryClassEveryTime) {
    rt::testing::World world;
    std::vector<rt::Component*> all;
    for (int round = 0; round < 2; ++round) {
        auto* go = rt::GameObject::Create("thing");
        all.push_back(go->AddComponent<Plain>());
        all.push_back(go->AddComponent<Button>());
        all.push_back(go->AddComponent<ScoredButton>());
        all.push_back(go->AddComponent<Sign>());
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        for (int round = 0; round < 2; ++round) {
            rt::GameObject* go = all[static_cast<size_t>(round) * 4]->gameObject();
            auto scored = go->GetComponents<Scored>();
            ASSERT_EQ(scored.size(), 2u);
            for (Scored* one : scored) EXPECT_EQ(one->score, 7);
            EXPECT_EQ(scored[0], dynamic_cast<Scored*>(all[static_cast<size_t>(round) * 4 + 2]));
            EXPECT_EQ(scored[1], dynamic_cast<Scored*>(all[static_cast<size_t>(round) * 4 + 3]));
            auto tappable = go->GetComponents<Tappable>();
            ASSERT_EQ(tappable.size(), 2u);
            EXPECT_EQ(tappable[0], dynamic_cast<Tappable*>(all[static_cast<size_t>(round) * 4 + 1]));
            EXPECT_EQ(tappable[1], dynamic_cast<Tappable*>(all[static_cast<size_t>(round) * 4 + 2]));
            EXPECT_EQ(go->GetComponent<Button>(), all[static_cast<size_t>(round) * 4 + 1]);
            EXPECT_EQ(go->GetComponent<ScoredButton>(), all[static_cast<size_t>(round) * 4 + 2]);
            EXPECT_EQ(go->GetComponent<Sign>(), all[static_cast<size_t>(round) * 4 + 3]);
            EXPECT_EQ(go->GetComponent<Plain>(), all[static_cast<size_t>(round) * 4]);
        }
    }
    // A component of a class that answers "no" on one object is still found on another.
    auto* lone = rt::GameObject::Create("lone");
    EXPECT_EQ(lone->GetComponent<Scored>(), nullptr);
    auto* sign = lone->AddComponent<Sign>();
    EXPECT_EQ(lone->GetComponent<Scored>(), static_cast<Scored*>(sign));
}
