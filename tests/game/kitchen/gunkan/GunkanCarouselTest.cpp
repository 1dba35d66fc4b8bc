// The tank carousel: tanks on a drum, their draggable nozzles, and pouring from the selected tank.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/AppConst.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/gunkan/GunkanNetaSpawner.h"
#include "game/kitchen/gunkan/GunkanNetaTank.h"
#include "game/kitchen/gunkan/GunkanNozzle.h"
#include "game/kitchen/gunkan/GunkanNozzleInstantiator.h"
#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "game/kitchen/physics/KitchenImmobilizers.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/render/Camera.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using NetaType = SushiConfig::GunkanNetaType;
using State = NozzleRotationer::ContainerState;

// Makes a detached config of the given type. Its template carries a body, a particle link, a rest
// check and a mesh collider, because the layout test checks that the icon loses the first three
// and keeps the collider switched off. With withTemplate false, netaPrefabs stays empty and the
// tank gets no icon.
GunkanNozzleConfig* Config(NetaType type, bool withTemplate = true) {
    auto* c = rt::GameObject::CreateDetached("Config")->AddComponent<GunkanNozzleConfig>();
    c->itemType = type;
    c->gunkanNetaModelType = GunkanNozzleConfig::GunkanNetaModelType::RigidbodyType;
    if (withTemplate) {
        auto* t = rt::GameObject::CreateDetached("Piece");
        t->AddComponent<rt::Rigidbody>();
        t->AddComponent<rt::ParticleRigidbodyLink>();
        t->AddComponent<GunkanSoftbodyImmobilizer>();
        t->AddComponent<rt::MeshCollider>();
        t->AddComponent<GunkanNeta>();
        c->netaPrefabs.emplace_back(t);
    }
    return c;
}

// Three tanks in a row at the z = 0 plane before a camera looking along +z; the row's
// container sits under a raised parent, so its local and world heights differ.
struct Carousel {
    // These initialisers run before the constructor body, so the camera object and the root
    // already exist when the body uses them.
    rt::GameObject* cameraObject = rt::GameObject::Create("Camera");
    rt::Camera* camera = nullptr;
    rt::Transform* root = rt::GameObject::Create("NetaObjectRoot")->transform();
    rt::Transform* container = nullptr;
    NozzleRotationer* drum = nullptr;
    GunkanNozzleInstantiator* carousel = nullptr;

    // Builds the whole rig by hand. The tests still step the world once before they read the
    // tanks.
    explicit Carousel(bool secondHasTemplate = true) {
        cameraObject->transform()->set_position({0, 0, -6});
        camera = cameraObject->AddComponent<rt::Camera>();
        auto* stand = rt::GameObject::Create("Stand");
        stand->transform()->set_position({0, 1, 0});
        auto* row = rt::GameObject::Create("Container");
        // Passing false keeps the local position, so the stand's height of 1 and the row's own 1
        // add up to a world height of 2. The slide test tells the two apart.
        row->transform()->SetParent(stand->transform(), false);
        row->transform()->set_localPosition({0, 1, 0});
        container = row->transform();

        auto* drumObject = rt::GameObject::Create("Drum");
        // The drum stays inactive until the last line of the constructor, so it goes live only
        // when its container, its torque and its link to the carousel are in place.
        drumObject->SetActive(false);
        // Far below the row, where the drum's sphere lies under none of the touches made in these
        // tests.
        drumObject->transform()->set_position({0, -50, 0});
        auto* body = drumObject->AddComponent<rt::Rigidbody>();
        body->set_useGravity(false);
        // With every position axis and the X and Z rotations frozen, the drum can only spin about
        // Y, which is the component the key test reads.
        body->set_constraints(rt::RigidbodyConstraints::FreezePosition | rt::RigidbodyConstraints::FreezeRotationX |
                              rt::RigidbodyConstraints::FreezeRotationZ);
        drumObject->AddComponent<rt::SphereCollider>()->set_radius(0.5f);
        drum = drumObject->AddComponent<NozzleRotationer>();
        drum->nozzleContainer = container;
        drum->_torqueAmount = 10;

        auto* tank = rt::GameObject::CreateDetached("Tank");
        // At a width of 0.6 and a span of 1, neighbouring tanks are 0.4 apart, so a press on a
        // tank's centre meets that tank alone.
        tank->AddComponent<rt::BoxCollider>()->set_size({0.6f, 0.6f, 0.2f});
        tank->AddComponent<GunkanNetaTank>();
        auto* nozzle = rt::GameObject::CreateDetached("Nozzle");
        // The tank's box ends 0.3 below its centre and the nozzle's sphere begins at 0.7 - 0.15 =
        // 0.55, so a press on one does not meet the other.
        nozzle->transform()->set_localPosition({0, -0.7f, 0});
        nozzle->AddComponent<rt::SphereCollider>()->set_radius(0.15f);
        auto* spawner = nozzle->AddComponent<GunkanNetaSpawner>();
        spawner->netaObjectRoot = root;
        nozzle->AddComponent<GunkanNozzle>();

        auto* go = rt::GameObject::Create("Carousel");
        carousel = go->AddComponent<GunkanNozzleInstantiator>();
        // The order here fixes the tank indices: 0 is Ikura, 1 is Natto, 2 is Tobikko. Only the
        // middle one can lack a template.
        carousel->configs = {Config(NetaType::Ikura), Config(NetaType::Natto, secondHasTemplate), Config(NetaType::Tobikko)};
        carousel->nozzleRotationer = drum;
        carousel->netaTankPrefab = tank;
        carousel->nozzlePrefab = nozzle;
        carousel->tankSpanX = 1;
        carousel->targetCamera = camera;
        drum->nozzleInstantiator = carousel;
        drumObject->SetActive(true);
    }
    // Drops the depth and keeps the pixel, so points along one camera ray give the same touch.
    // What a touch meets is decided by what stands first on that ray.
    rt::Vec2 Screen(rt::Vec3 w) const {
        const rt::Vec3 s = camera->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    // The index must be from 0 to 2; nothing here checks it.
    rt::GameObject* Tank(int i) const { return carousel->Tanks()[static_cast<size_t>(i)].get(); }
    // Looks among inactive children too. A nozzle leaves its tank while it is dragged, so fetch
    // the spawner while the nozzle is at home and keep the pointer.
    GunkanNetaSpawner* Spawner(int i) const { return Tank(i)->GetComponentInChildren<GunkanNetaSpawner>(true); }
    rt::Transform* Icon(int i) const { return Tank(i)->transform()->Find("icon"); }
};

// Feeds the touch and runs one frame, so the game has seen it when the caller checks. Press, Move
// and Lift share pointer 0, so each press needs its Lift before the next one.
void Press(rt::testing::World& world, rt::Vec2 at) {
    rt::Input::FeedPointerDown(0, at);
    world.Step();
}
void Move(rt::testing::World& world, rt::Vec2 at) {
    rt::Input::FeedPointerMove(0, at);
    world.Step();
}
// Releases at the last known position, so that lifting the finger is not also a move.
void Lift(rt::testing::World& world) {
    rt::Input::FeedPointerUp(0, rt::Input::mousePosition());
    world.Step();
}

TEST(GunkanNozzleInstantiator, LaysOutATankPerToppingInAnEndlessRow) {
    rt::testing::World world;
    Carousel c(/*secondHasTemplate=*/false);
    world.Step();
    // Fatal on failure, because the loop below indexes the tanks without a check.
    ASSERT_EQ(c.carousel->Tanks().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.Tank(i)->name(), "Tank_" + std::to_string(i));
        EXPECT_EQ(c.Tank(i)->transform()->parent(), c.container);
        EXPECT_FLOAT_EQ(c.Tank(i)->transform()->localPosition().x, static_cast<float>(i));
        EXPECT_EQ(c.Tank(i)->GetComponent<GunkanNetaTank>()->Index, i);
        // The tanks get 1000, 2000 and 3000, which leaves a thousand phases between one nozzle's
        // pieces and the next one's.
        EXPECT_EQ(c.Spawner(i)->basePhase, 1000 * (i + 1));
        EXPECT_EQ(c.Spawner(i)->nozzleConfig.get(), c.carousel->configs[static_cast<size_t>(i)].get());
        EXPECT_FALSE(c.Spawner(i)->IsNozzleActive());
    }
    // The icon stands still: no body, no rest check, its mesh collider off.
    rt::Transform* icon = c.Icon(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->localPosition(), rt::Vec3(0, 0, -0.5f));
    EXPECT_EQ(icon->GetComponent<rt::Rigidbody>(), nullptr);
    EXPECT_EQ(icon->GetComponent<GunkanSoftbodyImmobilizer>(), nullptr);
    EXPECT_EQ(icon->GetComponent<rt::ParticleRigidbodyLink>(), nullptr);
    EXPECT_FALSE(icon->GetComponent<rt::MeshCollider>()->enabled());
    // A topping without a template still gets its tank, with no icon.
    EXPECT_EQ(c.Icon(1), nullptr);
    // The gap at index 1 does not shift the icons after it.
    EXPECT_NE(c.Icon(2), nullptr);

    // The row wraps: after the last tank, 2, comes 0, and before 0 comes 2.
    EXPECT_EQ(c.carousel->GetNextNozzleOfIndex(2), c.Tank(0));
    EXPECT_EQ(c.carousel->GetPreviousNozzleOfIndex(0), c.Tank(2));
    // Places tank 0 one span to the right of tank 2: 2 + 1 = 3. The second call then works from
    // that new place and puts tank 2 at 3 - 1 = 2; from tank 0's first place it would have been
    // -1.
    c.carousel->UpdateNextNozzlePositionOfIndex(2);
    EXPECT_FLOAT_EQ(c.Tank(0)->transform()->localPosition().x, 3);
    c.carousel->UpdatePreviousNozzlePositionOfIndex(0);
    EXPECT_FLOAT_EQ(c.Tank(2)->transform()->localPosition().x, 2);
}

TEST(NozzleRotationer, TheRowSlidesUpAndBackInWorldSpace) {
    rt::testing::World world;
    Carousel c;
    world.Step();
    EXPECT_FLOAT_EQ(c.drum->ContainerInitialPositionY(), 2) << "the world height is remembered";
    c.drum->StartContainerSlideOut();
    EXPECT_EQ(c.drum->CurrentContainerState(), State::SlidingOut);
    ASSERT_TRUE(world.RunUntil([&] { return c.drum->CurrentContainerState() == State::Hidden; }, 120));
    // The row climbs by 1, from 2 to 3 in world height. Its local height is one less because of
    // the raised stand, so a mix-up of the two spaces fails one of these checks.
    EXPECT_NEAR(c.container->position().y, 3, 1e-4f);
    EXPECT_NEAR(c.container->localPosition().y, 2, 1e-4f);
    c.drum->StartContainerSlideIn();
    ASSERT_TRUE(world.RunUntil([&] { return c.drum->CurrentContainerState() == State::Idle; }, 120));
    EXPECT_NEAR(c.container->position().y, 2, 1e-4f);

    // Coming back halfway up: the climb is cut short and the row returns to where it was.
    c.drum->StartContainerSlideOut();
    world.Step(10);
    c.drum->StartContainerSlideIn();
    // The state turns at once, with no wait for the climb to finish.
    EXPECT_EQ(c.drum->CurrentContainerState(), State::SlidingIn);
    ASSERT_TRUE(world.RunUntil([&] { return c.drum->CurrentContainerState() == State::Idle; }, 120));
    EXPECT_NEAR(c.container->position().y, 2, 1e-4f);
    // While it slides the drum takes no scrolling.
    c.drum->StartContainerSlideOut();
    // Read after the slide has begun and compared exactly, since the scroll must be dropped
    // altogether, not just damped.
    const float x = c.container->position().x;
    c.drum->ScrollByDeltaX(1);
    world.Step();
    EXPECT_EQ(c.container->position().x, x);
}

TEST(NozzleRotationer, HeldKeysPushEveryStepAndAStopActsOnceOnTheNextStep) {
    rt::testing::World world;
    Carousel c;
    world.Step();
    auto* body = c.drum->GetComponent<rt::Rigidbody>();
    // Kept for later, because a stop makes the drag infinite for a step and must then give this
    // value back.
    const float drag = body->angularDrag();
    rt::Engine& engine = world.engine();

    // A held arrow pushes at every physics step: a frame of five steps spins five times harder.
    rt::Input::FeedKey(rt::KeyCode::Right, true);
    // Frames are run by length here to set the number of physics steps in each: 0.02 gives one,
    // 0.1 gives five and 0 gives none.
    engine.Frame(0.02);
    const float oneStep = body->angularVelocity().y;
    engine.Frame(0.1);
    const float sixSteps = body->angularVelocity().y;
    rt::Input::FeedKey(rt::KeyCode::Right, false);
    EXPECT_LT(oneStep, 0) << "right turns the drum the other way";
    // One push and then five more make six. Taking the ratio cancels the torque's size and sign,
    // and the tolerance leaves room for the drum's angular drag.
    EXPECT_NEAR(sixSteps / oneStep, 6, 0.5f);
    engine.Frame(0.02);
    EXPECT_EQ(c.drum->CurrentContainerState(), State::ScrollingRightward);
    EXPECT_GT(c.container->position().x, 0) << "the row follows the drum";

    // A space press in a frame without a physics step is not lost...
    rt::Input::FeedKey(rt::KeyCode::Space, true);
    // The key is down only during this frame of no length, so the press has to be remembered until
    // the 0.02 frame runs a physics step.
    engine.Frame(0);
    rt::Input::FeedKey(rt::KeyCode::Space, false);
    engine.Frame(0);
    engine.Frame(0.02);
    EXPECT_NEAR(body->angularVelocity().y, 0, 1e-5f);
    EXPECT_TRUE(std::isinf(body->angularDrag()));
    // ...and one seen in a frame of many steps stops the drum once: the drag comes back.
    engine.Frame(0.02);
    EXPECT_EQ(body->angularDrag(), drag);
    rt::Input::FeedKey(rt::KeyCode::Space, true);
    // Five steps see the same press. Were each of them to stop the drum anew, the drag could still
    // be infinite at the end.
    engine.Frame(0.1);
    rt::Input::FeedKey(rt::KeyCode::Space, false);
    engine.Frame(0.1);
    EXPECT_EQ(body->angularDrag(), drag);
}

TEST(GunkanNozzleInstantiator, PoursFromTheSelectedTankWhileTheRowIsAway) {
    rt::testing::World world;
    Carousel c;
    world.Step();
    auto* rice = rt::GameObject::Create("Syari");
    rice->transform()->set_position({-1.5f, -2, -1});
    rice->AddComponent<rt::BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
    rice->set_tag(AppConst::TAG_SYARI);
    auto* plate = rt::GameObject::Create("Plate");
    plate->transform()->set_position({1.5f, -2, -1});
    plate->AddComponent<rt::BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
    plate->set_tag(AppConst::TAG_PLATE);
    world.Step();
    // Gathered while every nozzle is at home in its tank; the checks below use these pointers
    // while nozzles pour.
    GunkanNetaSpawner* spawners[] = {c.Spawner(0), c.Spawner(1), c.Spawner(2)};
    // The nozzle stays where it last poured: each touch goes somewhere new, clear of it.
    float nextX = -1;
    // Each call moves on by 0.25, from -0.75 up to 0.75 over this test, which stays between the
    // rice on the left and the plate on the right.
    auto open = [&] { return c.Screen({nextX += 0.25f, -2.5f, 0}); };

    // No tank chosen yet: nothing pours.
    Press(world, open());
    EXPECT_FALSE(spawners[0]->IsNozzleActive());
    Lift(world);

    // Tapping a tank selects it without pouring.
    Press(world, c.Screen(c.Tank(1)->transform()->position()));
    EXPECT_FALSE(spawners[1]->IsNozzleActive());
    Lift(world);
    // The choice outlives the touch, so the next press on open space pours from tank 1.
    EXPECT_EQ(c.carousel->SelectedNetaTankIndex(), 1);

    Press(world, open());
    EXPECT_TRUE(spawners[1]->IsNozzleActive());
    // The nozzle goes to the point where the finger's ray crosses the z = 0 plane.
    EXPECT_NEAR(spawners[1]->transform()->position().z, 0, 1e-3f);
    EXPECT_NEAR(spawners[1]->transform()->position().y, -2.5f, 1e-3f);
    const float pouredAt = spawners[1]->transform()->position().x;
    EXPECT_EQ(c.drum->CurrentContainerState(), State::SlidingOut);
    // The rice is 5 from the camera and the plane 6, so this ray would cross the plane at x = -1.5
    // * 6 / 5 = -1.8. The nozzle staying near -0.5 shows that it did not follow.
    Move(world, c.Screen({-1.5f, -2, -1}));
    EXPECT_TRUE(spawners[1]->IsNozzleActive()) << "over the rice it keeps pouring where it was";
    EXPECT_NEAR(spawners[1]->transform()->position().x, pouredAt, 1e-3f);
    Lift(world);
    EXPECT_FALSE(spawners[1]->IsNozzleActive());
    EXPECT_EQ(c.drum->CurrentContainerState(), State::SlidingIn);

    // A touch that begins on the plate never pours.
    Press(world, c.Screen({1.5f, -2, -1}));
    Move(world, open());
    // Where the touch began decides this, so moving on to open space does not turn it into a pour.
    EXPECT_TRUE(c.carousel->IsScratching());
    EXPECT_FALSE(spawners[1]->IsNozzleActive());
    Lift(world);

    // Choosing another tank, deselecting, or the carousel going away stops the pouring one.
    Press(world, open());
    ASSERT_TRUE(spawners[1]->IsNozzleActive());
    // The finger stays down through all the changes below. Each stop is checked without a step in
    // between, and the next move starts the newly chosen tank under the same touch.
    c.carousel->SelectNetaTank(2);
    EXPECT_FALSE(spawners[1]->IsNozzleActive());
    Move(world, open());
    ASSERT_TRUE(spawners[2]->IsNozzleActive());
    c.carousel->DeselectNetaTank(2);
    EXPECT_FALSE(spawners[2]->IsNozzleActive());
    EXPECT_EQ(c.carousel->SelectedNetaTankIndex(), -1);
    Move(world, open());
    EXPECT_FALSE(spawners[2]->IsNozzleActive());
    c.carousel->SelectNetaTank(0);
    Move(world, open());
    ASSERT_TRUE(spawners[0]->IsNozzleActive());
    c.carousel->gameObject()->SetActive(false);
    EXPECT_FALSE(spawners[0]->IsNozzleActive());
    Lift(world);
}

TEST(GunkanNetaTank, DraggingATankTurnsTheDrumAndTheRowFollows) {
    rt::testing::World world;
    Carousel c;
    world.Step();
    // Copied before the press, because the tank itself moves with the row during the drag.
    const rt::Vec3 at = c.Tank(1)->transform()->position();
    Press(world, c.Screen(at));
    Move(world, c.Screen(at + rt::Vec3(0.5f, 0, 0)));
    // The drum is turned by physics and the row follows it, so the result is read a frame later
    // and with a wide tolerance.
    world.Step();
    EXPECT_NEAR(c.container->position().x, 0.5f, 0.05f) << "the row moves with the finger";
    Lift(world);
    EXPECT_EQ(c.carousel->SelectedNetaTankIndex(), 1);
}

TEST(GunkanNozzle, ADraggedNozzlePoursAndSpringsBackHome) {
    rt::testing::World world;
    Carousel c;
    world.Step();
    GunkanNetaSpawner* spawner = c.Spawner(0);
    // Taken before the drag, since a search from the tank would not find the nozzle once it has no
    // parent.
    rt::Transform* nozzle = spawner->transform();
    GunkanNozzle* drag = nozzle->GetComponent<GunkanNozzle>();
    // Home is kept in the tank's space, because the nozzle is a child of the tank again when it is
    // compared.
    const rt::Vec3 home = nozzle->localPosition();
    const rt::Vec3 at = nozzle->position();
    Press(world, c.Screen(at));
    EXPECT_TRUE(spawner->IsNozzleActive());
    EXPECT_EQ(nozzle->parent(), nullptr);
    Move(world, c.Screen(at + rt::Vec3(-1, -1, 0)));
    EXPECT_NEAR(nozzle->position().x, at.x - 1, 0.02f);
    EXPECT_NEAR(nozzle->position().y, at.y - 1, 0.02f);
    Lift(world);
    EXPECT_FALSE(spawner->IsNozzleActive());
    // The parent comes back in the frame of the lift, while the position springs back over the
    // following frames.
    EXPECT_EQ(nozzle->parent(), c.Tank(0)->transform());
    EXPECT_EQ(drag->CurrentState(), GunkanNozzle::State::ReturnToInitialPosition);
    ASSERT_TRUE(world.RunUntil([&] { return drag->CurrentState() == GunkanNozzle::State::Idle; }, 300));
    EXPECT_NEAR(glm::length(nozzle->localPosition() - home), 0, 1e-3f);
}

}  // namespace
}  // namespace sushi
