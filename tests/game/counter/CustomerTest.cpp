/*
 * Follows customers through a visit, from walking in and ordering to eating, reacting, paying and
 * going out, and checks that events at the wrong time or sent twice do no harm. The tests publish
 * the plate and counter events through EventManager, run the world, and read the customer's state,
 * price, effects and the log. A plate is announced as coming before it is served, and the
 * customer's answer depends on its state at that moment. The last test reads the balloon and
 * compares its pictures with the atlas entries for the order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/counter/ChatBalloon.h"
#include "game/data/SushiPlateInfo.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/ParticleSystemRenderer.h"
#include "runtime/platform/PlayerPrefs.h"
#include "tests/game/counter/CounterHarness.h"
#include "tests/game/counter/LaneFixture.h"

namespace sushi {
namespace {

using testing::CounterWorld;
using State = Customer::State;
using R = AppConst::CharacterReaction;

// Each test starts with a seated customer waiting for a plate. The pointer c is plain and doesn't
// notice when the customer is destroyed, so tests that run on to the end of a visit wrap it in an
// rt::Ref, which turns false once its object is gone.
class CustomerTest : public ::testing::Test {
protected:
    CounterWorld w;
    Customer* c = nullptr;
    void SetUp() override {
        ASSERT_TRUE(w.OpenCounter());
        w.world.Step(2);
        c = CounterWorld::CurrentCustomer();
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->CurrentState(), State::ReadyForEating);
    }
    // Carries the number the customer ordered, which is what earns the Awesome reaction in the
    // tests below.
    rt::GameObject* OrderedPlate() {
        return testing::LaneRig::Plate("Plate", true, c->Order());
    }
    static void Publish(const std::string& event, rt::GameObject* plate) {
        EventManager::Instance()->TriggerEvent<rt::GameObject*>(event, plate);
    }
};

TEST_F(CustomerTest, APlateWithoutARecordIsIgnored) {
    // It has the plate's tag, so it gets past a check by tag, but no component describing the
    // sushi is attached.
    auto* bare = rt::GameObject::Create("Plate");
    bare->set_tag(AppConst::TAG_PLATE);
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_COMING, bare);
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, bare);
    EXPECT_EQ(c->CurrentState(), State::ReadyForEating);
    EXPECT_EQ(c->PricedCoins(), 0);
}

TEST_F(CustomerTest, OnePlateIsEatenAndPaidForPerVisit) {
    auto* plate = OrderedPlate();
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_COMING, plate);
    EXPECT_EQ(c->CurrentState(), State::PreReaction);
    EXPECT_EQ(c->PostReactionValue(), R::Awesome);
    // The price is fixed when the plate is announced, before it is served or eaten. It is kept
    // here to show that nothing later changes it.
    const int price = c->PricedCoins();
    EXPECT_GT(price, 0);
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, plate);
    EXPECT_EQ(c->CurrentState(), State::Eating);

    auto* second = testing::LaneRig::Plate("Second", true, 1001);
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_COMING, second);  // must not re-price the plate being eaten
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, second);
    EXPECT_TRUE(w.world.log().Contains(rt::LogLevel::Warning, "one plate a visit"));
    EXPECT_EQ(c->PricedCoins(), price);

    rt::Ref<Customer> ref(c);
    // The customer may go out and be destroyed between two checks, so the empty handle is tested
    // first and counts as gone.
    ASSERT_TRUE(w.world.RunUntil([&] { return !ref || ref->CurrentState() == State::GoingOut; }, 60 * 20));
    c->OnPay();  // a stray pay event
    ASSERT_TRUE(w.world.RunUntil([&] { return w.showers >= 1; }, 60 * 10));
    // Another 180 steps, time enough for a second shower of coins to show itself if the stray
    // event had started one.
    w.world.Step(60 * 3);
    EXPECT_EQ(w.showers, 1);
    // Equality with the one price rules out both a double payment and any money for the second
    // plate.
    EXPECT_EQ(CoinManager::Instance()->Get(), price);
    EXPECT_EQ(SushiContainer::Instance()->EatenSushiCount(), 1u);
}

// An Awesome plate: the customer cheers in sparkles, the gold and pink kind that drift up and
// fade, and the counter plays its cheer.
TEST_F(CustomerTest, AnAwesomePlateSparklesAndCheers) {
    auto* plate = OrderedPlate();
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_COMING, plate);
    ASSERT_EQ(c->PostReactionValue(), R::Awesome);
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, plate);
    rt::Ref<Customer> ref(c);
    ASSERT_TRUE(w.world.RunUntil([&] { return !ref || ref->CurrentState() == State::PostReaction; }, 60 * 20));
    ASSERT_TRUE(ref);
    // Effects start with the state, so some steps are needed before there are particles to count.
    w.world.Step(20);
    rt::Transform* happy = ref->transform()->Find("Effects/Happy");
    ASSERT_NE(happy, nullptr);
    const auto systems = happy->gameObject()->GetComponentsInChildren<rt::ParticleSystem>();
    ASSERT_EQ(systems.size(), 2u);
    for (rt::ParticleSystem* s : systems) {
        SCOPED_TRACE(s->gameObject()->name());
        EXPECT_TRUE(s->isEmitting());
        EXPECT_GT(s->particleCount(), 5);
        auto* r = s->GetComponent<rt::ParticleSystemRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->mesh(), nullptr) << "a sparkle, not a square";
    }
    auto* se = CounterWorld::Manager()->seAudioSource.get();
    ASSERT_NE(se, nullptr);
    ASSERT_NE(se->clip.get(), nullptr);
    // The clip is checked by name as well as for playing, since the same source can play other
    // sounds.
    EXPECT_EQ(se->clip->name(), "se_cheer");
    EXPECT_TRUE(se->isPlaying());

    // By the time the customer leaves, no sparkle is left on screen.
    ASSERT_TRUE(w.world.RunUntil([&] { return !ref || ref->CurrentState() == State::GoingOut; }, 60 * 20));
    // Emission stopping doesn't remove the particles already in the air; these 90 steps let them
    // live out their time.
    w.world.Step(90);
    ASSERT_TRUE(ref);
    // Passing true includes inactive objects, so a system that was switched off is looked at too.
    // One that is off may still hold particles, as they aren't drawn.
    for (rt::ParticleSystem* s : ref->transform()->Find("Effects/Happy")->gameObject()->GetComponentsInChildren<rt::ParticleSystem>(true))
        EXPECT_FALSE(s->isActiveAndEnabled() && s->particleCount() > 0) << s->gameObject()->name();
}

TEST_F(CustomerTest, StatesOnlyMoveAlongTheirPath) {
    // Walk the visit to its last state by the animation's own steps.
    auto* plate = OrderedPlate();
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_COMING, plate);
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, plate);
    rt::Ref<Customer> ref(c);
    ASSERT_TRUE(w.world.RunUntil([&] { return ref->CurrentState() == State::GoingOut; }, 60 * 20));
    // GoingOut is the end of the path, yet the enum goes on with states of the fainting copy.
    // Simply adding one to the state would land in them, so the call must leave the state alone
    // and log a warning.
    ref->GotoNextState();
    EXPECT_EQ(ref->CurrentState(), State::GoingOut);  // never into the fainting copy's states
    EXPECT_TRUE(w.world.log().Contains(rt::LogLevel::Warning, "no state follows GoingOut"));
}

TEST_F(CustomerTest, APlateWhileNotWaitingChangesNoState) {
    // Serve the first customer so that the second walks in.
    // The first one is a handle: once it has gone, a new customer may take its address.
    rt::Ref<Customer> first(c);
    ASSERT_TRUE(w.StartOrderedKitchen());
    // Waits for a different customer who is still walking. An empty handle means that the first
    // one has gone, and then whoever is current must be the next.
    ASSERT_TRUE(w.world.RunUntil([&] {
        auto* next = CounterWorld::CurrentCustomer();
        return next && (!first || next != first.get()) && next->CurrentState() == State::ComingIn;
    }, 60 * 60));
    Customer* walking = CounterWorld::CurrentCustomer();
    auto* plate = testing::LaneRig::Plate("Early", true, 1001);
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_COMING, plate);
    EXPECT_EQ(walking->CurrentState(), State::ComingIn);
    // The price is taken even though the state stays put: the plate is noted without interrupting
    // the walk.
    EXPECT_GT(walking->PricedCoins(), 0);
    // Either the walk is playing or the animator is blending between states; a jump to a reaction
    // would fail here.
    EXPECT_TRUE(walking->animator()->GetCurrentAnimatorStateInfo().IsName("Walk") ||
                walking->animator()->IsInTransition());

    // Served before it sits: it still walks in, sits and orders.
    Publish(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, plate);
    // Eating now would skip sitting down and ordering, so the plate is refused with a warning and
    // the visit carries on as usual.
    EXPECT_EQ(walking->CurrentState(), State::ComingIn);
    EXPECT_TRUE(w.world.log().Contains(rt::LogLevel::Warning, "not seated yet"));
    rt::Ref<Customer> ref(walking);
    EXPECT_TRUE(w.world.RunUntil([&] { return ref && ref->CurrentState() == State::ReadyForEating; }, 60 * 20));
}

TEST_F(CustomerTest, AFaintingCustomerIsReleasedWhenTheCutSceneCannotOpen) {
    rt::Animator* anim = c->animator();
    anim->speed = 0;  // as after a blackout
    // Another scene is on its way in: the cut-scene's push is turned down.
    StateManager::Instance()->Request(testing::API::PushScene, CounterWorld::Manager(), testing::Push(testing::ST::ThemeShopScene));
    EventManager::Instance()->TriggerEvent<int>(AppConst::EVENT_ON_CUSTOMER_POST_REACTION, static_cast<int>(R::Blackout));
    // The cut-scene would normally take over from the frozen customer. As it never opens, the
    // animator has to be set going again here, or the customer would stand still and the visit
    // would never end.
    EXPECT_EQ(anim->speed, 1);
    EXPECT_TRUE(w.world.log().Contains(rt::LogLevel::Warning, "CustomerSyncopeCutScene was not opened"));
}

TEST_F(CustomerTest, TheVisitIsCheckedOnceAndTheLatestPlateScaledOnce) {
    auto* manager = CounterWorld::Manager();
    auto* plate = OrderedPlate();
    // Makes this the latest plate, the one that is scaled when the completion scene ends.
    SushiContainer::Instance()->AddSushi(plate);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_COMPLETION_SCENE_ENDED);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_COMPLETION_SCENE_ENDED);
    // After two events the scale is still the constant itself. Multiplying it in each time would
    // give its square: 0.5 would have become 0.25.
    EXPECT_NEAR(plate->transform()->localScale().x, CounterSceneManager::kPlateScaleOnLane, 1e-6);

    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_CUSTOMER_START_GO_OUT);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_CUSTOMER_START_GO_OUT);
    EXPECT_TRUE(manager->IsVisitCheckRunning());
    EXPECT_TRUE(w.world.log().Contains(rt::LogLevel::Warning, "went out twice"));
    // Taken after both go-out events and before the coins are collected, so the difference counts
    // the customers that the finished visit brings in.
    const int before = manager->customersCreated();
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_COINS_COLLECTED);
    w.world.Step(2);
    EXPECT_EQ(manager->customersCreated(), before + 1);  // one next customer, not two
}

}  // namespace
}  // namespace sushi

namespace sushi {
namespace {

using testing::CounterWorld;

// What the customer's balloon shows: its topping picture and its kitchen picture.
struct BalloonIcons {
    std::shared_ptr<rt::Sprite> neta, kitchen;
};
// Looks among inactive children too, so a balloon that is not showing is still found. If the
// balloon or one of its renderers is missing, both pictures come back null and the caller has to
// check for that.
BalloonIcons IconsOf(Customer& c) {
    auto* balloon = c.GetComponentInChildren<ChatBalloon>(true);
    if (!balloon || !balloon->netaIconRenderer || !balloon->kitchenIconRenderer) return {};
    return {balloon->netaIconRenderer->sprite(), balloon->kitchenIconRenderer->sprite()};
}

// A picture, not a blank: some of it is opaque and it holds more than one colour.
bool IsAPicture(const rt::Sprite& s) {
    const auto& t = *s.texture();
    int opaque = 0;
    std::set<uint32_t> colours;
    // Stays within the sprite's own rectangle, because the texture is an atlas shared with other
    // icons whose pixels must not be counted.
    for (int y = static_cast<int>(s.rect().y); y < static_cast<int>(s.rect().yMax()); ++y)
        for (int x = static_cast<int>(s.rect().x); x < static_cast<int>(s.rect().xMax()); ++x) {
            // Pixels lie row by row with four bytes each. In a texture 256 wide, x = 3 and y = 2
            // start at byte (2 * 256 + 3) * 4 = 2060.
            const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
            // Nearly transparent pixels and soft edges are left out, so that blending at the rim
            // doesn't pass for extra colours.
            if (p[3] < 200) continue;
            ++opaque;
            // Keeps the upper four bits of each channel and packs them into one 12-bit number:
            // 0xF3, 0x82, 0x10 becomes 0xF81. Slightly different shades thus count as one colour.
            colours.insert(uint32_t(p[0] >> 4) << 8 | uint32_t(p[1] >> 4) << 4 | uint32_t(p[2] >> 4));
        }
    // More than an eighth of the area must be opaque and at least nine colours present. For a 64
    // by 64 icon that is over 512 pixels, which a flat blot of one colour could reach but not pass
    // on colours.
    return opaque > s.rect().width * s.rect().height / 8 && colours.size() > 8;
}

TEST(OrderBalloon, EachCustomerShowsTheIconsItsOrderNames) {
    CounterWorld w;
    ASSERT_TRUE(w.OpenCounter());
    auto* icons = CounterWorld::Manager()->netaIconItems.get();
    ASSERT_NE(icons, nullptr);
    rt::SpriteAtlas* atlas = icons->iconAtlas.get();
    ASSERT_NE(atlas, nullptr);
    std::map<int, std::shared_ptr<rt::Sprite>> shown;  // order → topping icon
    // Orders may repeat, so up to six customers are served until two different orders have been
    // seen.
    for (int visit = 0; visit < 6 && shown.size() < 2; ++visit) {
        ASSERT_TRUE(w.world.RunUntil([] {
            auto* c = CounterWorld::CurrentCustomer();
            return c && c->CurrentState() == Customer::State::ReadyForEating;
        }, 60 * 60));
        Customer* c = CounterWorld::CurrentCustomer();
        const int order = c->Order();
        SCOPED_TRACE(order);
        const BalloonIcons seen = IconsOf(*c);
        ASSERT_NE(seen.neta, nullptr);
        ASSERT_NE(seen.kitchen, nullptr);
        // These compare the sprite objects and not their pixels, so the balloon must hold the very
        // sprite the atlas returns. Order 2005 would name neta_2005 and, by whole division,
        // kitchen_2.
        EXPECT_EQ(seen.neta, atlas->GetSprite("neta_" + std::to_string(order)));
        EXPECT_EQ(seen.kitchen, atlas->GetSprite("kitchen_" + std::to_string(order / 1000)));
        EXPECT_TRUE(IsAPicture(*seen.neta));
        EXPECT_TRUE(IsAPicture(*seen.kitchen));
        // A repeated order overwrites its own entry, so the map's size is the number of different
        // orders.
        shown[order] = seen.neta;
        // Ends this visit so that the next round finds a new customer; without it the same order
        // would be read again.
        ASSERT_TRUE(w.ServeOneCustomer());
    }
    ASSERT_GE(shown.size(), 2u) << "six customers ordered one topping";
    EXPECT_NE(shown.begin()->second, std::next(shown.begin())->second) << "two orders, two pictures";
}

}  // namespace
}  // namespace sushi
