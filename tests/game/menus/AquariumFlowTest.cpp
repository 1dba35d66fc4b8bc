/*
 * Drives the aquarium scene headlessly from the opening scenes onward and checks the stocked fish,
 * the catch, the camera, the light, the swipe hint and the way back. Each test builds its own
 * AquariumWorld, opens the aquarium through the scene flow, then alternates fed input with world
 * steps and reads the result from the live handler and fish provider. Fish keep swimming while the
 * world steps, so a screen point is good only for the moment it was computed and is looked up
 * again just before a tap. Tests that tap or drag to a purpose first wait for the handler's Steady
 * state, because the opening camera rise takes no taps.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/menus/AquariumCatchView.h"
#include "game/menus/AquariumFishModel.h"
#include "game/menus/AquariumTapRipple.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/core/Layers.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "tests/game/kitchen/base/GuideOnScreen.h"
#include "tests/game/menus/AquariumHarness.h"

namespace sushi::testing {
namespace {

using NT = SushiConfig::NigiriNetaType;

// The kind of fish a tap there would catch.
std::optional<NT> FishTypeAt(const AquariumUIHandler& handler, rt::Vec2 p) {
    // Casts only against the AquaMain layer and no farther than the handler's own catch length.
    // The collider may sit on a child object, so the fish is looked up through its parents; a hit
    // without a fish counts as open water.
    rt::RaycastHit hit;
    if (!rt::Physics::Raycast(handler.aquariumCamera->ScreenPointToRay({p.x, p.y, 0}), hit,
                              AquariumUIHandler::kCatchRayLength, rt::LayerMask::GetMask({"AquaMain"})) ||
        !hit.collider)
        return std::nullopt;
    auto* fish = hit.collider->GetComponentInParent<AquariumFish>();
    if (!fish) return std::nullopt;
    return fish->netaType;
}

// Compares the topping enum with the provider's stock, then inspects the fish after 120 steps of
// swimming, so the depth checks see moved fish and not only their starting places.
TEST(AquariumScene, HasAFishOfEveryNigiriToppingWithinItsBand) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    auto* provider = AquariumWorld::Provider();
    ASSERT_NE(provider, nullptr);
    std::set<NT> types;
    for (const auto& [type, list] : provider->FishDictionary())
        if (!list.empty()) types.insert(type);
    // Walks the numeric ids 1002 to 1998 and lets the enum's name table decide which exist, so a
    // topping newly added in that range fails here until it has a fish. Wasabi is a named topping
    // but must have none.
    for (int id = 1002; id < 1999; ++id) {
        const auto t = static_cast<NT>(id);
        const char* name = rt::EnumTraits<NT>::Info().NameOf(id);
        if (!name || !*name || t == NT::Wasabi) continue;
        EXPECT_TRUE(types.count(t)) << "no fish for topping " << id;
    }
    EXPECT_FALSE(types.count(NT::Wasabi));
    w.world.Step(120);
    // Each fish is drawn as one merged model of several colours.
    for (const auto& [type, list] : provider->FishDictionary()) {
        AquariumFish* fish = list.front().get();
        ASSERT_NE(fish, nullptr);
        EXPECT_EQ(fish->GetComponentsInChildren<rt::MeshRenderer>().size(), 1u) << static_cast<int>(type);
        auto* model = fish->GetComponentInChildren<AquariumFishModel>();
        ASSERT_NE(model, nullptr) << static_cast<int>(type);
        ASSERT_NE(model->combinedMesh(), nullptr) << static_cast<int>(type);
        EXPECT_GE(model->combinedMesh()->subMeshCount(), 2) << static_cast<int>(type);
    }
    // Leaders keep to their depth band (with the drift's slack), followers keep near their leaders.
    for (const auto& [type, list] : provider->FishDictionary())
        for (const auto& ref : list) {
            AquariumFish* fish = ref.get();
            ASSERT_NE(fish, nullptr);
            const rt::Vec3 p = fish->transform()->localPosition();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << static_cast<int>(type);
            // The finite-position check above covers followers too; only the band check is limited
            // to leaders, since a follower is placed relative to its leader and not by the band.
            if (fish->followingMode) continue;
            EXPECT_GE(p.y, fish->MinLocalPositionY() - 1.5f) << static_cast<int>(type);
            EXPECT_LE(p.y, fish->MaxLocalPositionY() + 1.5f) << static_cast<int>(type);
        }
}

// Samples the fish 20 times, 30 steps apart, and keeps the highest top edge seen for each object
// name, so a brief rise above the surface at any sample fails the test.
TEST(AquariumScene, FishStayUnderTheWaterline) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    auto* provider = AquariumWorld::Provider();
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->fishParent.get(), nullptr);
    // The waterline is stored as a local height under fishParent. It is turned into a world height
    // so that it can be compared with the renderers' bounds.
    const float surface = provider->fishParent->TransformPoint(rt::Vec3(0, provider->waterDepthZeroPoint, 0)).y;
    std::map<std::string, float> highest;
    for (int sample = 0; sample < 20; ++sample) {
        w.world.Step(30);
        for (const auto& [type, list] : provider->FishDictionary())
            for (const auto& ref : list) {
                auto* fish = ref.get();
                if (!fish) continue;
                auto* r = fish->GetComponentInChildren<rt::MeshRenderer>();
                if (!r) continue;
                auto& top = highest[fish->gameObject()->name()];
                // A new map entry starts at 0, which would hide a fish that stays below zero, so 0
                // is read as "not set yet" and replaced by -1e9. Tops of -3 and then -5 thus leave
                // -3. Fish sharing a name share one entry.
                top = std::max(top == 0 ? -1e9f : top, r->bounds().max().y);
            }
    }
    for (const auto& [name, top] : highest) EXPECT_LT(top, surface) << name;
}

TEST(AquariumScene, ATappedFishIsCaughtAndTheNigiriKitchenGetsItsTopping) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    // The manager is a singleton that outlives a scene, so the selection is cleared first; a match
    // with the caught fish later can then only come from this catch.
    NigiriManager::Instance()->SelectedNetaType = NT::None;
    auto* handler = AquariumWorld::Handler();
    ASSERT_TRUE(w.world.RunUntil([&] { return handler->CurrentState() == AquariumUIHandler::State::Steady; }, 300));
    w.world.Step(30);

    // A fish swims on during the tap's three frames and may slip away from under the finger:
    // the player then simply taps again.
    std::optional<rt::Vec2> point;
    // The point is found afresh on each attempt because the fish have moved. After the loop it
    // still holds the last tapped position, which the second tap below uses again.
    for (int attempt = 0; attempt < 10 && !handler->IsFishSelected(); ++attempt) {
        ASSERT_TRUE(w.world.RunUntil([&] { return (point = handler->CatchableFishPoint()).has_value(); }, 300));
        w.Tap(*point);
    }
    ASSERT_TRUE(handler->IsFishSelected());
    AquariumFish* caught = nullptr;
    for (auto* f : rt::Object::FindAllOfType<AquariumFish>())
        if (f->IsCaught()) caught = f;
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(NigiriManager::Instance()->SelectedNetaType, caught->netaType);
    // World height at the start of the leap, the baseline for the check that the fish has risen
    // more than 40 units by the time the kitchen is current.
    const float before = caught->transform()->position().y;

    // A second tap and the back key change nothing while the fish is on its way.
    w.Tap(*point);
    rt::Input::FeedKey(rt::KeyCode::Escape, true);
    // The key is held across one step so that a frame sees it pressed; down and up fed without a
    // step between them could pass unnoticed.
    w.world.Step(1);
    rt::Input::FeedKey(rt::KeyCode::Escape, false);
    int caughtCount = 0;
    for (auto* f : rt::Object::FindAllOfType<AquariumFish>()) caughtCount += f->IsCaught();
    EXPECT_EQ(caughtCount, 1);
    EXPECT_FALSE(handler->IsClosing());

    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::NigiriKitchenScene; }, 300));
    EXPECT_GT(caught->transform()->position().y, before + 40);  // the leap out of the water
    EXPECT_EQ(NigiriManager::Instance()->SelectedNetaType, caught->netaType);
    // The others are put away behind the kitchen; the caught one comes back later.
    for (const auto& [type, list] : AquariumWorld::Provider()->FishDictionary())
        for (const auto& ref : list)
            if (AquariumFish* f = ref.get(); f && f != caught) {
                EXPECT_FALSE(f->gameObject()->activeSelf());
            }
    EXPECT_FALSE(handler->aquariumCamera->isActiveAndEnabled());
    // Nor does the tank's interface or its light reach the kitchen in front.
    ASSERT_NE(handler->TankCanvas(), nullptr);
    EXPECT_FALSE(handler->TankCanvas()->isActiveAndEnabled());
    EXPECT_FALSE(AquariumWorld::Provider()->directionalLight->isActiveAndEnabled());

    // Back from the kitchen: the tank is shown again and a new fish may be caught.
    w.flow.Request(API::GoBackToPrevScene);
    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::NigiriAquariumScene; }, 300));
    EXPECT_TRUE(handler->aquariumCamera->isActiveAndEnabled());
    EXPECT_TRUE(handler->TankCanvas()->isActiveAndEnabled());
    EXPECT_TRUE(AquariumWorld::Provider()->directionalLight->isActiveAndEnabled());
    EXPECT_FALSE(handler->IsFishSelected());
    for (const auto& [type, list] : AquariumWorld::Provider()->FishDictionary())
        for (const auto& ref : list) {
            // Unlike the check in the kitchen, this one does not leave out the caught fish: it
            // must be active again along with the others.
            if (AquariumFish* f = ref.get()) {
                EXPECT_TRUE(f->gameObject()->activeSelf());
            }
        }
    // The caught fish is back in the water by now, on the far side of where it was caught.
    ASSERT_TRUE(w.world.RunUntil([&] { return !caught->IsCaught(); }, 300));
    EXPECT_LT(caught->transform()->position().y, 5);
    ASSERT_TRUE(w.world.RunUntil([&] { return (point = handler->CatchableFishPoint()).has_value(); }, 300));
    w.Tap(*point);
    EXPECT_TRUE(handler->IsFishSelected());
}

// Every tap answers: a ring spreads where it lands, on a fish or in open water, and fades. A
// catch turns the camera up after the leaping fish; back from the kitchen it looks ahead again.
TEST(AquariumScene, EveryTapRipplesAndTheCameraWatchesTheCatchLeap) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    auto* handler = AquariumWorld::Handler();
    auto* ripples = handler->GetComponent<AquariumTapRipple>();
    auto* view = handler->aquariumCamera->GetComponent<AquariumCatchView>();
    ASSERT_NE(ripples, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(w.world.RunUntil([&] { return handler->CurrentState() == AquariumUIHandler::State::Steady; }, 300));
    rt::Transform* camera = handler->aquariumCamera->transform();
    // Taken in the Steady state and before any catch, as the reference for the final check that
    // the view has swung back.
    const rt::Quat ahead = camera->rotation();

    // Open water: low in a corner, away from the fish and the back button.
    const rt::Vec2 miss{handler->aquariumCamera->pixelWidth() - 8.0f, 8.0f};
    // Guards the premise of the miss: if a fish happened to be under the corner, the checks below
    // would be testing a catch.
    ASSERT_FALSE(FishTypeAt(*handler, miss).has_value());
    w.Tap(miss);
    EXPECT_FALSE(handler->IsFishSelected());
    ASSERT_EQ(ripples->ActiveCount(), 1) << "a miss shows too";
    // The ripple's newest child is taken as the ring just made. This relies on the check above
    // that exactly one ring is active.
    rt::Transform* ring = ripples->transform()->GetChild(ripples->transform()->childCount() - 1);
    const float small = ring->localScale().x;
    w.world.Step(15);
    EXPECT_GT(ring->localScale().x, small) << "it spreads";
    // Counting the tap's own 3 steps, the ring has had 3 + 15 + 40 = 58 steps since the finger
    // went down.
    w.world.Step(40);
    EXPECT_EQ(ripples->ActiveCount(), 0) << "and is gone";

    std::optional<rt::Vec2> point;
    for (int attempt = 0; attempt < 10 && !handler->IsFishSelected(); ++attempt) {
        ASSERT_TRUE(w.world.RunUntil([&] { return (point = handler->CatchableFishPoint()).has_value(); }, 300));
        w.Tap(*point);
    }
    ASSERT_TRUE(handler->IsFishSelected());
    // At least one and not exactly one, because taps that missed in the loop may have left rings
    // that are still fading.
    EXPECT_GE(ripples->ActiveCount(), 1) << "a catch shows where it was tapped";
    EXPECT_TRUE(view->IsFollowing());
    w.world.Step(20);
    // Rotating the forward axis gives the view direction. A y above 0.3 on a unit vector means the
    // camera looks more than about 17 degrees above the horizontal.
    EXPECT_GT((camera->rotation() * rt::Vec3(0, 0, 1)).y, 0.3f) << "looking up after the leaping fish";

    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::NigiriKitchenScene; }, 300));
    w.flow.Request(API::GoBackToPrevScene);
    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::NigiriAquariumScene; }, 300));
    w.world.Step(2);
    EXPECT_FALSE(view->IsFollowing());
    // The dot product of two unit quaternions is the cosine of half the angle between them, so a
    // tolerance of 1e-4 allows roughly 1.6 degrees of difference.
    EXPECT_NEAR(glm::dot(camera->rotation(), ahead), 1, 1e-4f) << "straight ahead again";
}

TEST(AquariumScene, TheHeadlessPlayerCatchesTheOrderedFishWhenItIsInSight) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    auto* handler = AquariumWorld::Handler();
    ASSERT_TRUE(w.world.RunUntil([&] { return handler->CurrentState() == AquariumUIHandler::State::Steady; }, 300));
    w.world.Step(30);
    // The kinds in sight now, and the one the player would take without an order.
    std::set<NT> inSight;
    for (auto* f : rt::Object::FindAllOfType<AquariumFish>())
        if (auto p = handler->CatchableFishPoint(f->netaType); p && FishTypeAt(*handler, *p) == f->netaType)
            inSight.insert(f->netaType);
    const auto anyPoint = handler->CatchableFishPoint();
    // Two kinds are needed so that the ordered one can differ from the one picked without an
    // order; otherwise a player that ignored orders would pass as well.
    ASSERT_TRUE(anyPoint && inSight.size() >= 2);
    const NT first = *FishTypeAt(*handler, *anyPoint);
    // Ends as the last kind in sight, in ascending id order, that is not the default pick. With
    // 1002, 1005 and 1010 in sight and 1010 as the default, it becomes 1005.
    NT other = first;
    for (NT t : inSight)
        if (t != first) other = t;

    // An empty caught means that a fish of any kind is accepted; the tap must still land on one.
    struct Case { const char* what; int order; std::optional<NT> caught; };
    const Case cases[] = {
        {"the ordered kind", static_cast<int>(other), other},
        {"no order: any", 0, std::nullopt},
        {"a gunkan order: any", 2001, std::nullopt},
    };
    // The world is not stepped between the cases, so all of them see the same fish in the same
    // places as the sight survey above.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tap = handler->NextAutoplayTap({c.order});
        ASSERT_TRUE(tap && !tap->hold && tap->path.empty());
        const auto type = FishTypeAt(*handler, tap->point);
        ASSERT_TRUE(type.has_value());
        if (c.caught) {
            EXPECT_EQ(*type, *c.caught);
        }
    }
    w.Tap(handler->NextAutoplayTap({static_cast<int>(other)})->point);
    EXPECT_EQ(NigiriManager::Instance()->SelectedNetaType, other);
    // Once a fish is caught the player waits for the kitchen.
    auto after = handler->NextAutoplayTap({static_cast<int>(other)});
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->hold);
}

TEST(AquariumScene, OpensWithItsMusicAndRisesFromTheDepthsToTheTop) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    auto* handler = AquariumWorld::Handler();
    ASSERT_TRUE(handler->bgmAudioSource && handler->sloshSE && handler->mainAnimator && handler->cameraMover);
    w.world.Step(1);
    EXPECT_TRUE(handler->bgmAudioSource->isPlaying());
    EXPECT_TRUE(handler->bgmAudioSource->loop);
    EXPECT_TRUE(handler->sloshSE->isPlaying());
    ASSERT_NE(handler->bgmAudioSource->clip.get(), nullptr);
    EXPECT_EQ(handler->bgmAudioSource->clip->loadState(), rt::AudioDataLoadState::Loaded);

    // The camera starts deep in the tank and rises to its top; the tank takes no taps meanwhile.
    rt::Transform* holder = handler->cameraMover->transform();
    EXPECT_EQ(handler->CurrentState(), AquariumUIHandler::State::InitialScrolling);
    EXPECT_LT(holder->position().y, -10);
    // Has to come before the wait for Steady, while the opening is still running. The tap itself
    // advances the world by 3 steps, which is why the starting height is read after it.
    if (auto point = handler->CatchableFishPoint()) w.Tap(*point);
    EXPECT_FALSE(handler->IsFishSelected());
    float last = holder->position().y;
    bool rising = true;
    ASSERT_TRUE(w.world.RunUntil([&] {
        const float y = holder->position().y;
        // Once a drop is seen, rising stays false for the rest of the wait, so one dip anywhere on
        // the way up is enough to fail. The 1e-4 slack absorbs floating-point jitter.
        rising = rising && y >= last - 1e-4f;
        last = y;
        return handler->CurrentState() == AquariumUIHandler::State::Steady;
    }, 300));
    EXPECT_TRUE(rising);
    EXPECT_NEAR(holder->position().y, handler->cameraMover->maxPosition.y, 0.05f);
    EXPECT_FALSE(handler->mainAnimator->isActiveAndEnabled());
    // From here the player's drags move the camera, not the opening.
    w.world.Step(30);
    EXPECT_NEAR(holder->position().y, handler->cameraMover->maxPosition.y, 0.05f);
}

TEST(AquariumScene, TheSwipeHandShowsAtOnceTheFirstTimeThenThreeSecondsAfterADrag) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    auto* handler = AquariumWorld::Handler();
    OperationGuide* guide = handler->operationGuide.get();
    ASSERT_NE(guide, nullptr) << "the aquarium has no operation guide";
    ASSERT_TRUE(w.world.RunUntil([&] { return handler->CurrentState() == AquariumUIHandler::State::Steady; }, 300));
    w.world.Step(2);
    // A fresh data directory: the first request shows the hand now and remembers the delay.
    EXPECT_EQ(testing::WhyTheHandIsNotShown(guide), "");
    EXPECT_EQ(guide->CurrentGuideType(), OperationGuideType::AquariumSwipe);
    // The fallback of 0 makes a key that was never saved fail the comparison with 3.
    EXPECT_FLOAT_EQ(rt::PlayerPrefs::GetFloat(OperationGuide::PrefsKeyOf(OperationGuideType::AquariumSwipe), 0), 3);

    // A drag puts it away; it comes back three seconds after the finger lifts, not before.
    const rt::Vec2 from = rt::Canvas::screenSize() * 0.5f;
    rt::Input::FeedPointerDown(0, from);
    w.world.Step(1);
    // Five moves of 12 pixels, one per step, end 60 pixels above the start. The release is fed at
    // that same spot, so lifting the finger adds no movement.
    for (int i = 1; i <= 5; ++i) {
        rt::Input::FeedPointerMove(0, from + rt::Vec2(0, 12.0f * static_cast<float>(i)));
        w.world.Step(1);
    }
    // Checked with the finger still down, so it is the drag and not the release that must hide the
    // hand.
    EXPECT_NE(testing::WhyTheHandIsNotShown(guide), "");
    rt::Input::FeedPointerUp(0, from + rt::Vec2(0, 60));
    w.world.Step(1);
    ASSERT_EQ(handler->CurrentState(), AquariumUIHandler::State::Steady);
    w.world.Step(170);  // 2.85 s
    EXPECT_NE(testing::WhyTheHandIsNotShown(guide), "") << "shown before its three seconds";
    // With the one step after the release, the earlier check falls at 171 steps, or 2.85 s at 60
    // steps a second, and this one at 186 steps, or 3.1 s, on either side of the three seconds.
    w.world.Step(15);
    EXPECT_EQ(testing::WhyTheHandIsNotShown(guide), "");
}

TEST(AquariumScene, TheLightDimsAsTheCameraGoesDown) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    auto* provider = AquariumWorld::Provider();
    auto* handler = AquariumWorld::Handler();
    ASSERT_TRUE(provider && handler && handler->cameraMover && provider->directionalLight);
    ASSERT_TRUE(w.world.RunUntil([&] { return handler->CurrentState() == AquariumUIHandler::State::Steady; }, 300));
    rt::Transform* holder = handler->cameraMover->transform();
    // Recovers the undimmed intensity from the current one by dividing out the share that the
    // provider's formula gives at this depth. A reading of 0.6 at a share of 0.75 would give 0.8.
    // It must be read near the top, where the share is not zero.
    const float full = provider->directionalLight->intensity /
                       AquariumFishProvider::LightIntensity(provider->CurrentWaterDepth(), provider->waterDepth, 1.0f);
    struct Case { const char* what; float y; float share; };
    // The expected share falls in a straight line and reaches zero at a depth of 24: 7.5 down
    // leaves 1 - 7.5 / 24 = 0.6875. At 30 the line would give -0.25, so the expected value stays
    // at 0.
    const Case cases[] = {{"at the surface", 0, 1}, {"a quarter down", -7.5f, 1 - 7.5f / 24}, {"at the bottom", -30, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        holder->set_position({holder->position().x, c.y, holder->position().z});
        // Clears leftover motion so that the body does not carry the camera away from the chosen
        // height during the step.
        if (auto* body = holder->GetComponent<rt::Rigidbody>()) body->set_velocity({0, 0, 0});
        w.world.Step(1);
        EXPECT_NEAR(provider->CurrentWaterDepth(), -c.y, 0.2f);
        EXPECT_NEAR(provider->directionalLight->intensity, full * c.share, full * 0.02f);
    }
}

TEST(AquariumScene, BackReturnsToTheCounterOnce) {
    AquariumWorld w;
    ASSERT_TRUE(w.OpenAquarium());
    auto* handler = AquariumWorld::Handler();
    // The back button on the tank's own canvas, pressed with the mouse.
    ASSERT_TRUE(handler->backButton);
    // Lays the canvas out now, so that the button's screen rectangle is up to date when its centre
    // is read.
    rt::Canvas::ForceUpdateCanvases();
    const rt::Vec2 back = handler->backButton->GetComponent<rt::RectTransform>()->ScreenRect().center();
    w.Tap(back);
    EXPECT_TRUE(handler->IsClosing());
    EXPECT_FALSE(handler->IsFishSelected());
    // A fish tapped on the way out is not caught.
    std::optional<rt::Vec2> point;
    for (auto* f : rt::Object::FindAllOfType<AquariumFish>()) {
        const rt::Vec3 s = handler->aquariumCamera->WorldToScreenPoint(f->transform()->position());
        // A positive z means the fish is in front of the camera; a position behind it would also
        // project to screen coordinates, but to meaningless ones. The first fish that qualifies is
        // enough.
        if (s.z > 0) { point = rt::Vec2(s.x, s.y); break; }
    }
    if (point) w.Tap(*point);
    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }, 300));
    for (auto* f : rt::Object::FindAllOfType<AquariumFish>()) EXPECT_FALSE(f->IsCaught());
}

}  // namespace
}  // namespace sushi::testing
