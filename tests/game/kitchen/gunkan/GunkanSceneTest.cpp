// The gunkan kitchen as the game ships it: its scene file from the baked archive, built through
// the scene loader, poured with a finger held over the cup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <utility>

#include "game/data/SushiContainer.h"
#include "game/flow/StateManager.h"
#include "game/data/SushiPlateInfo.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/gunkan/GunkanNetaSpawner.h"
#include "game/kitchen/gunkan/GunkanNetaTableViewController.h"
#include "game/kitchen/gunkan/GunkanNozzleController.h"
#include "game/kitchen/gunkan/GunkanNozzleInstantiator.h"
#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "game/kitchen/gunkan/GunkanUIHandler.h"
#include "game/kitchen/base/KitchenLoopTableViewBaseController.h"
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/platform/FrontCamera.h"
#include "runtime/physics/SpringBone.h"
#include "runtime/render/Camera.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Material.h"
#include "runtime/render/Texture2D.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/support/ArchiveScene.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using NetaType = SushiConfig::GunkanNetaType;
using Model = GunkanNozzleConfig::GunkanNetaModelType;

// Fixture that loads the gunkan scene into a test world and drives it through its menu, a fed
// pointer and the UI handler's own callbacks. OpenKitchen comes first in each test because it
// fills the pointers the helpers read; whatever the scene takes in while opening, such as the
// camera flag or a stored menu choice, has to be set before it. Choose picks a topping, Pour holds
// the finger over the cup, and OnRice and LowestAboveRice then measure what has become a child of
// the rice.
class GunkanScene : public ::testing::Test {
protected:
    // The camera flag is static and outlives the fixture, so it is cleared on both sides of a
    // test. A test that wants a camera sets it again itself, before OpenKitchen.
    void SetUp() override { rt::FrontCamera::SetHasCamera(false); }
    void TearDown() override { rt::FrontCamera::SetHasCamera(false); }
    void OpenKitchen();
    // Walks the transforms and returns the first with this exact name, or null when none matches,
    // so the name has to be unique in the scene for the result to be certain.
    static rt::GameObject* Named(const std::string& name) {
        for (auto* t : rt::Object::FindAllOfType<rt::Transform>())
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }
    // The menu's choice, as a tap on its icon would make it.
    void Choose(NetaType type) {
        // A negative index means the menu has no such entry, for example the photo on a device
        // without a camera. Selecting through the index runs the menu's own path, and the manager
        // is then asked whether the choice reached it.
        const int index = menu->ItemIndexOf(type);
        ASSERT_GE(index, 0) << static_cast<int>(type);
        menu->set_SelectedItemIndex(index);
        ASSERT_EQ(GunkanManager::Instance()->SelectedNetaType, type);
    }
    // A finger held this many frames above the cup, circling a little.
    void Pour(int frames, float height = 1.0f) {
        // The cup is projected to the screen once, before the press, so the camera must already
        // stand still. OpenKitchen sees to that.
        auto* camera = Named("Main Camera")->GetComponent<rt::Camera>();
        const rt::Bounds b = rice->GetComponent<rt::Renderer>()->bounds();
        // Height counts from the top of the rice's bounds, not from its centre. The point is then
        // moved onto the z = 0 plane, whatever depth the bounds have.
        rt::Vec3 above = b.center + rt::Vec3(0, b.extents.y + height, 0);
        above.z = 0;
        const rt::Vec3 s = camera->WorldToScreenPoint(above);
        const rt::Vec2 at{s.x, s.y};
        // The press gets a frame of its own before the finger moves, and so does the release
        // afterwards, so a call advances the world by frames + 2 steps.
        rt::Input::FeedPointerDown(0, at);
        world.Step(1);
        for (int i = 0; i < frames; ++i) {
            // A circle of 12 pixels around the aim point. At 0.15 radians a frame, one turn takes
            // about 42 frames, so a pour of 150 goes round some three and a half times.
            rt::Input::FeedPointerMove(0, at + rt::Vec2(std::cos(i * 0.15f), std::sin(i * 0.15f)) * 12.0f);
            world.Step(1);
        }
        rt::Input::FeedPointerUp(0, at);
        world.Step(1);
    }
    void CheckMenu(bool camera);
    void CheckLooks(const std::vector<rt::Ref<GunkanNozzleConfig>>& configs);
    // Pieces of a topping resting in the cup: attached to the rice, and drawn in the seaweed
    // band or heaped on it, not hanging in the air above.
    int OnRice(NetaType type) const {
        // Measures against the rice's own renderer, not those of its children, so toppings heaped
        // on it do not raise the limit.
        const rt::Bounds b = rice->GetComponent<rt::Renderer>()->bounds();
        const float top = b.center.y + b.extents.y;
        int n = 0;
        for (const GunkanNeta* neta : rice->GetComponentsInChildren<GunkanNeta>()) {
            if (neta->netaType != type) continue;
            const rt::Renderer* r = neta->GetComponentInChildren<rt::Renderer>();
            // A piece without a renderer has no position to judge and is left out of the count.
            if (!r) continue;
            const rt::Vec3 c = r->bounds().center;
            const float off = std::hypot(c.x - b.center.x, c.z - b.center.z);
            // With the rice centred at y = 1 and a half height of 0.2, a piece counts between y =
            // 0.8 and y = 1.8 if it lies less than 0.6 sideways from the centre. Centres of bounds
            // are compared, so a piece may stick out past these limits.
            if (off < 0.6f && c.y > b.center.y - b.extents.y && c.y < top + 0.6f) ++n;
        }
        return n;
    }

    // How far above the rice's top the lowest piece of a topping lies: the first ones rest on it.
    float LowestAboveRice(NetaType type) const {
        const rt::Bounds b = rice->GetComponent<rt::Renderer>()->bounds();
        // Stays at this huge value when no piece of the topping is attached, so a check for a
        // small height fails on an empty cup instead of passing. A piece whose centre lies below
        // the rice's top gives a negative result.
        float lowest = 1e9f;
        for (const GunkanNeta* neta : rice->GetComponentsInChildren<GunkanNeta>())
            if (neta->netaType == type)
                if (const rt::Renderer* r = neta->GetComponentInChildren<rt::Renderer>())
                    lowest = std::min(lowest, r->bounds().center.y - (b.center.y + b.extents.y));
        return lowest;
    }

    rt::testing::World world;
    // These four are null until OpenKitchen fills them. They point at objects the loaded scene
    // holds, so the fixture never deletes them.
    GunkanUIHandler* handler = nullptr;
    GunkanNetaTableViewController* menu = nullptr;
    GunkanNozzleController* nozzles = nullptr;
    rt::Transform* rice = nullptr;
};

void GunkanScene::OpenKitchen() {
    StateManager::Instance();
    ASSERT_TRUE(rt::testing::UseArchiveScene(world.engine(), {{"kitchen_common", "kitchen_common"}, {"gunkan_scene", "gunkan_scene"}}, "Gunkan"));
    handler = rt::testing::LoadSceneUntilAlive<GunkanUIHandler>(world, "Gunkan");
    ASSERT_NE(handler, nullptr) << rt::testing::LastLogLine(world);
    world.Step(3);
    menu = handler->netaTableViewController.get();
    // The handler holds its nozzle controller under a more general type. The cast gives null if
    // the scene wires in another kind, which the assertion below reports.
    nozzles = dynamic_cast<GunkanNozzleController*>(handler->nozzleController.get());
    rice = handler->syari.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(nozzles, nullptr);
    ASSERT_NE(rice, nullptr);
    // Past the camera's entry move.
    world.Step(90);
}

// One configuration per topping of the kitchen; with a camera, the photo and the camera entry
// come last, without one they are gone.
void GunkanScene::CheckMenu(bool camera) {
    // Has to come before the scene opens, since the list of configurations differs with and
    // without a camera.
    rt::FrontCamera::SetHasCamera(camera);
    OpenKitchen();
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
    const auto& configs = nozzles->configs;
    EXPECT_EQ(menu->Configs().size(), configs.size());
    const rt::EnumInfo& info = rt::EnumTraits<NetaType>::Info();
    // The expected number comes from the enum's named values, not from a literal, so a topping
    // added to the enum without a configuration in the scene fails here. Ids without a name are
    // gaps and are skipped.
    int toppings = 0;
    for (int id = 2001; id < 2998; ++id)
        if (info.NameOf(id) && id != static_cast<int>(NetaType::Photo)) ++toppings;
    // With 45 toppings this asks for 47 entries with a camera and 45 without. The photo is kept
    // out of the loop above because it comes and goes with the camera.
    ASSERT_EQ(static_cast<int>(configs.size()), toppings + (camera ? 2 : 0));
    if (camera) {
        EXPECT_EQ(configs[configs.size() - 2]->itemType, NetaType::Photo);
        EXPECT_EQ(configs.back()->itemType, NetaType::Camera);
    }
    CheckLooks(configs);
}

TEST_F(GunkanScene, EveryToppingHasItsNozzleAndLooksLikeItself) { CheckMenu(true); }
TEST_F(GunkanScene, ADeviceWithoutACameraHasNeitherThePhotoNorTheCameraEntry) { CheckMenu(false); }

void GunkanScene::CheckLooks(const std::vector<rt::Ref<GunkanNozzleConfig>>& configs) {
    for (const auto& ref : configs) {
        const GunkanNozzleConfig* c = ref.get();
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(static_cast<int>(c->itemType));
        EXPECT_NE(const_cast<GunkanNozzleConfig*>(c)->Icon(), nullptr) << "a picture in the menu";
        // The camera entry pours nothing, so a menu picture is all it needs; the prefab and
        // spawner checks would not fit it.
        if (c->itemType == NetaType::Camera) continue;
        // Without this the loop below would pass on an empty list having checked nothing.
        ASSERT_FALSE(c->netaPrefabs.empty());
        EXPECT_NE(nozzles->GetSpawner(c->itemType), nullptr);
        for (const auto& t : c->netaPrefabs) {
            ASSERT_NE(t.get(), nullptr);
            EXPECT_NE(t->GetComponent<GunkanNeta>(), nullptr);
            EXPECT_FALSE(t->GetComponentsInChildren<rt::Renderer>(true).empty()) << "something to see";
        }
        if (c->gunkanNetaModelType == Model::ParticleType) {
            EXPECT_NE(c->netaParticle.get(), nullptr);
        }
    }
}

TEST_F(GunkanScene, EachKindOfToppingPoursSettlesInTheCupAndIsCountedOnThePlate) {
    OpenKitchen();
    struct Case {
        NetaType type;
        Model kind;
    };
    // Each onto the bare rice first, then onto what lies there.
    const Case cases[] = {
        {NetaType::Ikura, Model::ParticleType},
        {NetaType::Cornmayo, Model::RigidbodyType},
        {NetaType::Negitoro, Model::SoftbodyType},
        {NetaType::Gummi, Model::SpringBoneType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const GunkanNozzleConfig* config = nullptr;
        for (const auto& ref : nozzles->configs)
            if (ref && ref->itemType == c.type) config = ref.get();
        ASSERT_NE(config, nullptr);
        // The case list is meant to cover each kind once. If the scene's data moved a topping to
        // another kind, the test would lose one unnoticed, so the kind is asserted and not just
        // assumed.
        ASSERT_EQ(config->gunkanNetaModelType, c.kind);
        Choose(c.type);
        Pour(150);
        EXPECT_FALSE(nozzles->GetSpawner(c.type)->IsNozzleActive()) << "the lifted finger stops it";
        // Pieces are still falling when the finger lifts, so the test waits for a result and gives
        // up at the limit of 600, which would mean the topping never came to rest.
        EXPECT_TRUE(world.RunUntil([&] { return OnRice(c.type) >= 2; }, 600)) << "it comes to rest in the cup";
        EXPECT_LT(LowestAboveRice(c.type), 0.25f) << "on the rice or what lies on it, not held above it";
    }
    // Lets late pieces of the four pours settle, so the numbers taken next do not change before
    // the plate is made.
    world.Step(120);
    // Taken before finishing, because the markers OnRice looks for are gone from the plate
    // afterwards. The plate may hold more than this, never less: finishing also takes pieces that
    // OnRice leaves out, such as those still in the air.
    int counted[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) counted[i] = OnRice(cases[i].type);
    ASSERT_TRUE(world.RunUntil([&] { return handler->IsFirstDroppingDone(); }, 10));
    handler->OnCompletionButtonClicked();
    ASSERT_TRUE(handler->IsCompleted());
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    const auto* info = plate->GetComponent<SushiPlateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kitchenType, AppConst::KitchenType::Gunkan);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_GE(info->netaAndCount.CountOf(static_cast<int>(cases[i].type)), counted[i]) << static_cast<int>(cases[i].type);
    EXPECT_GT(info->sushiHeight, 0);
    EXPECT_LT(info->sushiHeight, 6) << "a cup of toppings is no tall stack: not surprising for its height";
    world.Step();
    EXPECT_TRUE(plate->GetComponentsInChildren<GunkanNeta>(true).empty()) << "the markers counted and gone";
    EXPECT_TRUE(plate->GetComponentsInChildren<BaseImmobilizer>(true).empty()) << "nothing left to settle on the plate";
    // Fails only if the plate still holds spring bones and rigidbodies together; either kind alone
    // is accepted.
    EXPECT_TRUE(plate->GetComponentsInChildren<rt::SpringBone>(true).empty() ||
                plate->GetComponentsInChildren<rt::Rigidbody>(true).empty());
}

// The second way to pour: the tank carousel in place of the finger's nozzles.
TEST_F(GunkanScene, TheCarouselPoursTheTappedTanksToppingIntoTheCup) {
    OpenKitchen();
    // Both ways to pour listen to the same finger, so the nozzles are switched off first.
    // Otherwise the toppings in the cup could not be put down to the carousel.
    nozzles->gameObject()->SetActive(false);
    rt::GameObject* carouselObject = Named("Carousel");
    ASSERT_NE(carouselObject, nullptr);
    carouselObject->SetActive(true);
    world.Step(2);
    auto* carousel = carouselObject->GetComponent<GunkanNozzleInstantiator>();
    // Tanks and configurations are used as parallel lists from here on: index i in one is read as
    // index i in the other, which needs equal sizes.
    ASSERT_EQ(carousel->Tanks().size(), carousel->configs.size());
    // The tank nearest the middle of the screen, a rigid topping's.
    auto* camera = Named("Main Camera")->GetComponent<rt::Camera>();
    // Stays -1 when no tank carries a rigid topping, which the assertion after the loop catches
    // before the index is used.
    int middle = -1;
    float best = 1e9f;
    for (size_t i = 0; i < carousel->Tanks().size(); ++i) {
        const rt::Vec3 s = camera->WorldToScreenPoint(carousel->Tanks()[i]->transform()->position());
        const float off = std::fabs(s.x - camera->pixelWidth() * 0.5f);
        if (carousel->configs[i]->gunkanNetaModelType == Model::RigidbodyType && off < best) {
            best = off;
            middle = static_cast<int>(i);
        }
    }
    ASSERT_GE(middle, 0);
    const NetaType type = carousel->configs[static_cast<size_t>(middle)]->itemType;
    ASSERT_NE(carousel->Tanks()[static_cast<size_t>(middle)]->transform()->Find("icon"), nullptr);
    const rt::Vec3 s = camera->WorldToScreenPoint(carousel->Tanks()[static_cast<size_t>(middle)]->transform()->position());
    // Press and release are fed in separate frames, so the carousel sees a short tap on the tank.
    rt::Input::FeedPointerDown(0, {s.x, s.y});
    world.Step();
    rt::Input::FeedPointerUp(0, {s.x, s.y});
    world.Step();
    ASSERT_EQ(carousel->SelectedNetaTankIndex(), middle);

    // Below the row of tanks hanging above the cup.
    Pour(150, 0.5f);
    EXPECT_GT(carousel->SelectedSpawner()->instances, 0);
    EXPECT_FALSE(carousel->SelectedSpawner()->IsNozzleActive()) << "the lifted finger stops it";
    EXPECT_TRUE(world.RunUntil([&] { return OnRice(type) >= 2; }, 600)) << "it comes to rest in the cup";
    const auto* drum = carousel->nozzleRotationer.get();
    EXPECT_TRUE(world.RunUntil([&] { return drum->CurrentContainerState() == NozzleRotationer::ContainerState::Idle; }, 300))
        << "the row is back";
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
}

TEST_F(GunkanScene, ThePhotoToppingPoursWithThePhotosTexture) {
    // A camera whose picture is a red and blue card.
    rt::Texture2D picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) picture.SetPixel(x, y, x < 32 ? rt::Color{0.9f, 0.1f, 0.1f, 1} : rt::Color{0.1f, 0.2f, 0.9f, 1});
    const auto bytes = rt::ImageConversion::EncodeToPNG(picture);
    const std::filesystem::path file = world.dataDir() / "front.png";
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // picture is therefore complete on disk before the camera is given its path.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    rt::FrontCamera::SetHasCamera(true, file.string());
    OpenKitchen();

    // Stands in for the camera screen handing back its file. There is no call to Choose here,
    // because the callback itself has to select the photo.
    handler->OnPictureTaken(file.string());
    ASSERT_EQ(GunkanManager::Instance()->SelectedNetaType, NetaType::Photo) << "the menu chose the photo";
    rt::Texture2D* photo = GunkanManager::Instance()->GetPhotoNetaTexture(nullptr);
    ASSERT_NE(photo, nullptr);
    Pour(90);
    ASSERT_TRUE(world.RunUntil([&] { return OnRice(NetaType::Photo) >= 1; }, 600)) << "a photo card lands in the cup";
    // No filter by type is needed, as the photo is the only topping this test pours.
    for (const GunkanNeta* neta : rice->GetComponentsInChildren<GunkanNeta>()) {
        const auto* r = neta->GetComponentInChildren<rt::Renderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->sharedMaterial(), nullptr);
        EXPECT_EQ(r->sharedMaterial()->mainTexture(), photo) << "the card shows the photo";
    }
    // A second photo: the cards already poured keep the first one.
    handler->OnPictureTaken(file.string());
    world.Step(2);
    for (const GunkanNeta* neta : rice->GetComponentsInChildren<GunkanNeta>())
        EXPECT_NE(neta->GetComponentInChildren<rt::Renderer>()->sharedMaterial(), nullptr) << "its material lives on";
}

TEST_F(GunkanScene, BackLeavesAtOnceAndIsIgnoredOncePlatingStarted) {
    OpenKitchen();
    EXPECT_FALSE(handler->IsFirstDroppingDone()) << "the seaweed band on the rice is no topping";
    // The state is read without a step in between, so closing has to begin within the call itself.
    // The opposite order, back after done, is checked in the next test.
    handler->OnBackButtonClicked();
    EXPECT_EQ(handler->CurrentState(), GunkanUIHandler::State::Closing);
    handler->OnCompletionButtonClicked();
    EXPECT_FALSE(handler->IsCompleted()) << "done is ignored once back was pressed";
}

TEST_F(GunkanScene, FinishingAttachesEveryPieceNearTheRiceNestedOrNot) {
    OpenKitchen();
    Choose(NetaType::Takoyaki);
    // Pieces go under this root while they are loose. Placing them here by hand leaves them
    // unattached to the rice, which a pour could not promise.
    rt::Transform* root = handler->netaObjectRoot.get();
    const GunkanNozzleConfig* config = nullptr;
    for (const auto& c : nozzles->configs)
        if (c->itemType == NetaType::Takoyaki) config = c.get();
    ASSERT_NE(config, nullptr);
    // Two pieces still in the air above the cup, one caught on the other.
    const rt::Vec3 top = rice->position() + rt::Vec3(0, 0.6f, 0);
    rt::GameObject* outer = rt::Instantiate(config->netaPrefabs.front().get(), top, rt::Quat(1, 0, 0, 0), root);
    // Parented to the first piece and not to the root, so a search of the root's direct children
    // would find one piece where the plate has to count two.
    rt::GameObject* inner = rt::Instantiate(config->netaPrefabs.front().get(), top + rt::Vec3(0.1f, 0, 0), rt::Quat(1, 0, 0, 0),
                                            outer->transform());
    world.Step();
    handler->OnCompletionButtonClicked();
    ASSERT_TRUE(handler->IsCompleted());
    // Back once plating has started is ignored.
    handler->OnBackButtonClicked();
    EXPECT_EQ(handler->CurrentState(), GunkanUIHandler::State::NetaDropping);
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(outer->transform()->IsChildOf(plate->transform()));
    EXPECT_TRUE(inner->transform()->IsChildOf(plate->transform()));
    EXPECT_EQ(plate->GetComponent<SushiPlateInfo>()->netaAndCount.CountOf(static_cast<int>(NetaType::Takoyaki)), 2);
    // Time enough for a component still watching the pieces to act, had one been left on them
    // after plating.
    world.Step(60);
    EXPECT_TRUE(inner->transform()->IsChildOf(plate->transform())) << "no rest check moves it off the plate";
}

// A choice remembered from an earlier visit, as the menu's preference holds it.
struct StoredChoice {
    const char* what;
    bool camera;
    int stored;    // kCamera: the camera entry's index
    int expected;  // kLast: the last item
    // Markers, not indices. They must differ from the real values in the table, where -5 is a
    // stored index under test.
    static constexpr int kCamera = -100, kLast = -200;
};

class GunkanStoredChoice : public GunkanScene, public ::testing::WithParamInterface<StoredChoice> {};

TEST_P(GunkanStoredChoice, IsBroughtIntoTheMenuAndNeverOntoTheCamera) {
    const StoredChoice& c = GetParam();
    rt::FrontCamera::SetHasCamera(c.camera);
    // Every topping but the photo, then with a camera the photo and the camera entry.
    const int cameraIndex = 45 + 1;
    const std::string key = KitchenLoopTableViewBaseController::LastSelectedItemIndexKey("GunkanNetaTableViewController");
    // Written before the kitchen opens, because the menu picks up the remembered index while it is
    // being set up.
    rt::PlayerPrefs::SetInt(key, c.stored == StoredChoice::kCamera ? cameraIndex : c.stored);
    OpenKitchen();
    ASSERT_EQ(menu->ItemIndexOf(NetaType::Camera), c.camera ? cameraIndex : -1);
    // Without a camera the menu has 45 entries, so the last index is 44 and a stored 999 should
    // come back as 44.
    const int expected = c.expected == StoredChoice::kLast ? static_cast<int>(menu->Configs().size()) - 1 : c.expected;
    EXPECT_EQ(menu->SelectedItemIndex(), expected);
    EXPECT_EQ(GunkanManager::Instance()->SelectedNetaType, menu->Configs()[static_cast<size_t>(expected)]->itemType);
}

// An index outside the menu is pulled to the nearest end, while one that lands on an entry that
// cannot be poured falls back to 0: the camera entry at 46, or the photo at 45 before any picture
// was taken. Tests are named by case number, since the descriptions contain spaces, which
// GoogleTest does not allow in names.
INSTANTIATE_TEST_SUITE_P(Menu, GunkanStoredChoice,
                         ::testing::Values(StoredChoice{"past the end, kept within the menu", false, 999, StoredChoice::kLast},
                                           StoredChoice{"below the start", false, -5, 0},
                                           StoredChoice{"the camera entry is no topping", true, StoredChoice::kCamera, 0},
                                           StoredChoice{"the photo without a photo", true, 45, 0},
                                           StoredChoice{"a topping in range stays", false, 3, 3}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace sushi
