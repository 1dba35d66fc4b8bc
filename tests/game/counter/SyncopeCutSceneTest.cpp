/*
 * Drives the syncope cut scene from the counter and back again. Push asks the state manager for
 * the scene, with or without a parameter that carries a customer prefab, and the tests then step
 * the world until the expected scene or event turns up within a limit. With a prefab, the copy
 * made from it must collapse before the scene closes; without a usable one, the scene must close
 * by itself almost at once.
 */
#include <gtest/gtest.h>

#include "game/counter/CustomerSyncopeCutScene.h"
#include "game/counter/SyncopeSceneParam.h"
#include "tests/game/counter/CounterHarness.h"

namespace sushi {
namespace {

using testing::CounterWorld;
using testing::ST;
using R = AppConst::CharacterReaction;

// Looks the scene object up afresh on each call and gives null while there is none, so polling
// conditions can call it before the scene has loaded and after it has gone.
CustomerSyncopeCutScene* CutScene() {
    auto all = rt::Object::FindAllOfType<CustomerSyncopeCutScene>();
    return all.empty() ? nullptr : all.front();
}

class SyncopeCutSceneTest : public ::testing::Test {
protected:
    CounterWorld w;
    void SetUp() override {
        ASSERT_TRUE(w.OpenCounter());
        w.world.Step(2);
    }
    void Push(std::optional<SyncopeSceneParam> param) {
        TransitionParam p{{"SceneType", ST::CustomerSyncopeCutScene}};
        // The key is left out altogether when there is no value, rather than being stored empty.
        if (param) p["SyncopeSceneParam"] = *param;
        StateManager::Instance()->Request(testing::API::PushScene, CounterWorld::Manager(), std::move(p));
    }
    static bool At(ST scene) { return StateManager::Instance()->GetCurrentScene() == scene; }
};

TEST_F(SyncopeCutSceneTest, TheCopyCollapsesTheCounterLaughsAndTheSceneCloses) {
    SyncopeSceneParam param;
    param.customerPrefab = CounterWorld::Manager()->customerPrefabs[0];
    Push(param);
    // Both conditions are needed, since the lines below use the scene's object and not just the
    // current scene value.
    ASSERT_TRUE(w.world.RunUntil([] { return At(ST::CustomerSyncopeCutScene) && CutScene(); }, 300));
    Customer* copy = CutScene()->fainted();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->syncopeMode);
    ASSERT_TRUE(w.world.RunUntil([] { return CutScene() && CutScene()->collapseSeen(); }, 60 * 15));
    EXPECT_EQ(copy->CurrentState(), Customer::State::Syncope);
    EXPECT_NE(std::find(w.reactions.begin(), w.reactions.end(), R::Syncope), w.reactions.end());
    ASSERT_TRUE(w.world.RunUntil([] { return At(ST::CounterScene); }, 60 * 5));
}

TEST_F(SyncopeCutSceneTest, WithoutAFaintedCustomerTheSceneClosesAtOnce) {
    // The second pass stores the int 42 where a SyncopeSceneParam belongs, and it must end just as
    // a missing key does. Both passes share one counter, so the first has to return there before
    // the second can push.
    for (bool wrongType : {false, true}) {
        SCOPED_TRACE(wrongType ? "a value of another type" : "no value");
        TransitionParam p{{"SceneType", ST::CustomerSyncopeCutScene}};
        if (wrongType) p["SyncopeSceneParam"] = 42;
        StateManager::Instance()->Request(testing::API::PushScene, CounterWorld::Manager(), std::move(p));
        ASSERT_TRUE(w.world.RunUntil([] { return At(ST::CustomerSyncopeCutScene); }, 300));
        ASSERT_TRUE(w.world.RunUntil([] { return At(ST::CounterScene); }, 30));
        w.world.Step(5);
    }
}

}  // namespace
}  // namespace sushi
