/*
 * Tests how a payment is turned into flying coins and a saved balance, and how the chat balloon
 * times its icon swaps. The shower tests share a fixture with a generator, its two coin templates
 * and a display; each starts a payment and takes the collected event as the sign that the shower
 * is over, then compares the stored balance and often the shown count. The balloon tests build
 * their own worlds and check the swap interval, first as a value and then by stepping frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/app/AppConst.h"
#include "game/counter/ChatBalloon.h"
#include "game/counter/CoinGenerator.h"
#include "game/data/CoinManager.h"
#include "game/events/EventManager.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

class CoinShowerTest : public ::testing::Test {
protected:
    rt::testing::World world;
    CoinGenerator* generator = nullptr;
    CoinDisplay* display = nullptr;
    // Number of collected events so far; a payment raises one when it ends, however it ends.
    int collected = 0;

    void SetUp() override {
        auto* go = rt::GameObject::Create("CoinGenerator");
        // Kept inactive while it is wired, so the generator wakes only when its templates and
        // display are set.
        go->SetActive(false);
        for (auto [name, type] : {std::pair{"CoinOne", Coin::CoinType::One}, std::pair{"CoinTen", Coin::CoinType::Ten}}) {
            auto* coin = rt::GameObject::CreateDetached(name);
            coin->AddComponent<Coin>()->coinType = type;
            templates.push_back(coin);
        }
        generator = go->AddComponent<CoinGenerator>();
        generator->oneCoinPrefab = templates[0];
        generator->tenCoinPrefab = templates[1];
        display = rt::GameObject::Create("Display")->AddComponent<CoinDisplay>();
        generator->coinDisplay = display;
        go->SetActive(true);
        // Listening must begin before a test pays, because a payment of zero raises the event
        // inside the call itself.
        EventManager::Instance()->StartListening(AppConst::EVENT_ON_COINS_COLLECTED, [this] { ++collected; });
    }
    // Index 0 is the one-coin and index 1 the ten-coin, in the order of the loop in SetUp.
    std::vector<rt::GameObject*> templates;

    // Landed coins stay in existence but inactive, so being active in the hierarchy is what marks
    // a coin as in the air.
    std::vector<Coin*> Flying() const {
        std::vector<Coin*> out;
        for (auto* c : rt::Object::FindAllOfType<Coin>())
            if (c->gameObject()->activeInHierarchy()) out.push_back(c);
        return out;
    }
};

TEST_F(CoinShowerTest, NothingToPayEndsAtOnceAndSavesNothing) {
    CoinManager::Instance()->Save(5);
    generator->GenerateCoinOfAmount(0);
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(generator->IsGenerating());
    EXPECT_EQ(CoinManager::Instance()->Get(), 5);
}

TEST_F(CoinShowerTest, CoinsCountUpToThePaymentAndASecondPaymentMeanwhileIsRefused) {
    CoinManager::Instance()->Save(100);
    generator->GenerateCoinOfAmount(47);
    world.Step(1);
    generator->GenerateCoinOfAmount(500);  // a second payment while the shower runs
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "came while a shower runs"));
    ASSERT_TRUE(world.RunUntil([&] { return collected == 1; }, 60 * 10));
    EXPECT_EQ(CoinManager::Instance()->Get(), 147);  // saved once, the refused payment not at all
    EXPECT_EQ(display->shownText(), "147");
    EXPECT_EQ(generator->showers(), 1);
    // 47 is paid as four tens and seven ones. No coin is free for reuse before the last one is
    // out, so the pool must hold all eleven.
    int poolOnes = 0, poolTens = 0;
    for (auto* c : rt::Object::FindAllOfType<Coin>()) {
        // The search also returns the detached templates, which belong to no scene; counting them
        // would give 8 and 5.
        if (c->gameObject()->scene() == nullptr) continue;  // the templates
        (c->coinType == Coin::CoinType::One ? poolOnes : poolTens)++;
    }
    // Every coin is out before the first lands: seven one-coins and four ten-coins were made.
    EXPECT_EQ(poolOnes, 7);
    EXPECT_EQ(poolTens, 4);
}

TEST_F(CoinShowerTest, CoinsThatNeverArriveEndTheShowerAfterItsGuardWithThePaymentSaved) {
    generator->GenerateCoinOfAmount(30);
    world.Step(1);
    for (auto* c : Flying()) rt::Destroy(c->gameObject());  // they will never land
    // Together with the wait below this brackets the guard: no event after 20 seconds, but one
    // within the next 15. A guard set outside that window fails the test.
    world.Step(60 * 20);
    EXPECT_EQ(collected, 0);
    EXPECT_TRUE(world.RunUntil([&] { return collected == 1; }, 60 * 15));
    EXPECT_EQ(CoinManager::Instance()->Get(), 30);
}

TEST_F(CoinShowerTest, CoinsLandOnTheCoinBoxWhileTheCountClimbsToTheNewBalance) {
    auto* cam = rt::GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 1, -8});
    cam->transform()->LookAt({0, 1, 0});
    const rt::Camera* camera = cam->AddComponent<rt::Camera>();
    rt::GameObject* canvas = uitest::MakeCanvas();
    display->coinIcon = uitest::MakeRect(canvas, "CoinIcon", {-260, 200}, {48, 48})->GetComponent<rt::RectTransform>();
    world.Step(1);
    rt::Vec2 box;
    ASSERT_TRUE(display->LandingPoint(box));

    CoinManager::Instance()->Save(100);
    generator->GenerateCoinOfAmount(23);
    // Screen position of each coin when last seen in flight. z is its depth in front of the camera
    // and doubles as a flag: -1 means its landing is already recorded.
    std::map<Coin*, rt::Vec3> lastSeen;
    std::vector<float> landings;  // how far from the box each coin was in its last frame in flight
    long long shown = 100;
    bool climbs = true;
    // The frame limit lets a stuck shower fail at the assertion below instead of looping for good.
    for (int frame = 0; collected == 0 && frame < 60 * 10; ++frame) {
        world.Step(1);
        // A coin that has gone inactive is no longer among the flying ones, so its entry still
        // holds its last place in the air.
        for (auto& [coin, at] : lastSeen)
            if (!coin->gameObject()->activeSelf() && at.z >= 0) {
                landings.push_back(glm::length(rt::Vec2(at) - box));
                // Keeps a landed coin from being recorded again each frame. Flying once more would
                // give it a fresh position and so a new landing.
                at.z = -1;
            }
        for (Coin* c : Flying()) lastSeen[c] = camera->WorldToScreenPoint(c->transform()->position());
        // Once the shower ends, the saved balance takes over from the generator's running count.
        const long long now = generator->IsGenerating() ? generator->shownAmount() : CoinManager::Instance()->Get();
        // One bad frame leaves this false for the rest of the run. The ceiling is 100 + 23.
        climbs = climbs && now >= shown && now <= 123;
        shown = now;
    }
    ASSERT_EQ(collected, 1);
    EXPECT_TRUE(climbs) << "the count only goes up, and never past the new balance";
    EXPECT_EQ(display->shownText(), "123");
    EXPECT_EQ(CoinManager::Instance()->Get(), 123);
    ASSERT_EQ(landings.size(), 5u);  // three one-coins and two ten-coins
    for (float miss : landings) EXPECT_LT(miss, 40.0f) << "a coin lands on the box, pixels off";
}

TEST_F(CoinShowerTest, ASwitchedOffShowerStillPays) {
    generator->GenerateCoinOfAmount(12);
    world.Step(2);
    // No frame is stepped after this, so both the saving and the event must happen while the
    // object is being switched off.
    generator->gameObject()->SetActive(false);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(CoinManager::Instance()->Get(), 12);
}

TEST(ChatBalloon, SwapsIconsOnFourBeatsOrTheDefaultSwing) {
    // half is the expected time between swaps in seconds: at 120 bpm a beat lasts 60 / 120 = 0.5,
    // and four make 2.0. bpm is used only when monitor is set.
    struct Case { const char* what; bool monitor; float bpm; float half; };
    const Case cases[] = {
        {"no beat tracker", false, 0, ChatBalloon::kDefaultHalfPeriod},
        {"120 bpm: four half-second beats", true, 120, 2.0f},
        {"a tempo of 0 keeps the default", true, 0, ChatBalloon::kDefaultHalfPeriod},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that no music object from one case is present in the next.
        rt::testing::World world;
        auto* go = rt::GameObject::Create("Balloon");
        go->SetActive(false);
        auto* balloon = go->AddComponent<ChatBalloon>();
        auto* neta = rt::GameObject::Create("NetaIcon");
        neta->transform()->SetParent(go->transform());
        auto* kitchen = rt::GameObject::Create("KitchenIcon");
        kitchen->transform()->SetParent(go->transform());
        balloon->netaIconRenderer = neta->AddComponent<rt::SpriteRenderer>();
        balloon->kitchenIconRenderer = kitchen->AddComponent<rt::SpriteRenderer>();
        if (c.monitor) {
            auto* m = rt::GameObject::Create("Music")->AddComponent<AudioBeatMonitor>();
            m->SetBpm(c.bpm);
            balloon->bgmBeatMonitor = m;
        }
        go->SetActive(true);
        EXPECT_NEAR(balloon->HalfPeriod(), c.half, 1e-5);
    }
}

TEST(ChatBalloon, FirstSwapComesAfterTheShowDelayTheLeadInAndOneInterval) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("Balloon");
    go->SetActive(false);
    auto* balloon = go->AddComponent<ChatBalloon>();
    auto* neta = rt::GameObject::Create("NetaIcon");
    neta->transform()->SetParent(go->transform());
    balloon->netaIconRenderer = neta->AddComponent<rt::SpriteRenderer>();
    go->SetActive(true);  // wakes up hidden
    EXPECT_FALSE(go->activeSelf());
    // The timing below counts from this call, since the balloon hid itself on waking.
    balloon->Show();
    EXPECT_TRUE(balloon->IsNetaIconShown());
    // The three terms are the show delay of 0.5 s, the lead-in of about 1.4 s and one interval of
    // about 3.47 s.
    const float first = 0.5f + 1.7333335f * 0.8076923f + 2 * 1.7333335f;  // 5.366667 s
    // The swap is due near frame 322: the icon must still show around frame 319 and be gone six
    // frames later.
    world.Step(static_cast<int>(first * 60) - 3);
    EXPECT_TRUE(balloon->IsNetaIconShown());
    world.Step(6);
    EXPECT_FALSE(balloon->IsNetaIconShown());
    // One interval is about 208 frames, which ends some three frames after the second swap is due.
    world.Step(static_cast<int>(2 * 1.7333335f * 60));
    EXPECT_TRUE(balloon->IsNetaIconShown());
    balloon->Hide();
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace sushi
