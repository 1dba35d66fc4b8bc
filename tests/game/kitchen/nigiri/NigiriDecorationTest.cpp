/*
 * Drives the nigiri decoration tools with a simulated finger and checks which tool is on, whether
 * the flame is lit and which pixels change. The burner tests share a rig that builds a scene,
 * selects a decoration through the NigiriManager singleton, holds a touch for a number of frames
 * and then reads the brush, the painter and the slice's paint texture. The last test builds a bare
 * decorator without a slice and walks one instance through a table of selections. The selection
 * and the drag flag live in the singleton, so they are put back to keep one test from leaking into
 * the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/app/DeviceUtils.h"
#include "game/kitchen/gunkan/GunkanNozzleConfig.h"
#include "game/kitchen/nigiri/NigiriDecoBrush.h"
#include "game/kitchen/nigiri/NigiriDecoConfig.h"
#include "game/kitchen/nigiri/NigiriDecorator.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNozzleController.h"
#include "game/kitchen/nigiri/NigiriPainter.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Engine.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/input/Input.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/RenderSystem.h"
#include "tests/game/paint/PaintFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using DecoType = SushiConfig::NigiriDecoType;
using Model = NigiriDecoConfig::NigiriDecoModelType;

// Pixels are stored row by row, so the middle is half the height in full rows plus half a row: in
// a 64 by 64 texture, 32 * 64 + 32 = 2080.
rt::Color32 CentrePixel(const rt::Texture& t) {
    return t.pixels()[static_cast<size_t>((t.height() / 2) * t.width() + t.width() / 2)];
}

// Builds one menu entry on a detached object. A null `nozzle` leaves a pouring decoration with
// nothing to pour, and a null `flame` leaves the burner without a template; the tests below rely
// on both.
NigiriDecoConfig* DecoConfig(DecoType type, Model model, GunkanNozzleConfig* nozzle = nullptr, rt::GameObject* flame = nullptr) {
    auto* config = rt::GameObject::CreateDetached("deco")->AddComponent<NigiriDecoConfig>();
    config->decoType = type;
    config->modelType = model;
    config->gunkanNozzleConfig = nozzle;
    config->decoPrefab = flame;
    return config;
}

// The stacking phase's decoration rig: a camera 10 units back, a burner with a flame template
// and a painter, and a seared slice: a paintable quad lying flat `depth` below the flame.
struct BurnerRig {
    // Declared first so that it is built before the initialisers below that create objects, and
    // destroyed after the textures, clip, material and slice that follow it.
    rt::testing::World world;
    std::unique_ptr<rt::Mesh> quad = paint_test::MakeQuad();
    std::unique_ptr<rt::Texture2D> pale = paint_test::Solid(64, {1, 0.8f, 0.7f, 1});
    std::unique_ptr<rt::Texture2D> dab = paint_test::Solid(8, {1, 1, 1, 1});
    std::unique_ptr<rt::AudioClip> clip = rt::AudioClip::Create("sear", 44100, 1, 44100);
    rt::Material material{"Standard"};
    rt::Camera* camera = nullptr;
    rt::GameObject* flame = rt::GameObject::CreateDetached("Flame");
    rt::Transform* target = rt::GameObject::Create("Target")->transform();
    NigiriDecorator* decorator = nullptr;
    std::unique_ptr<paint_test::PaintableQuad> slice;

    // `softSlice`: the body collides on a box and its child draws, as a soft topping slice does.
    explicit BurnerRig(float depth, bool softSlice = false) {
        camera = paint_test::MakeMainCamera();
        camera->transform()->set_position({0, 0, -10});
        material.set_name("Salmon");
        material.SetTexture("_MainTex", pale.get());
        paint_test::InstallPaintMaterials();
        // The flame comes a unit towards the camera in the middle of the screen.
        target->set_position({0, 0, -1});
        slice = std::make_unique<paint_test::PaintableQuad>(quad.get(), &material, 0);
        if (softSlice) {
            auto* body = rt::GameObject::Create("Body");
            body->transform()->set_position({0, -depth, -1});
            // The box is 0.05 thick and centred on the body, so its top lies 0.025 above the
            // slice's nominal depth.
            body->AddComponent<rt::BoxCollider>()->set_size({2, 0.05f, 2});
            // The collider sits on the parent and the renderer on the child, so a ray that hits
            // the body still has to lead to the child's paint texture. Passing false keeps the
            // child's local pose, which puts it at the body's position.
            slice->go->transform()->SetParent(body->transform(), false);
            slice->go->transform()->set_localRotation(rt::math::Euler(90, 0, 0));
        } else {
            // Straight below the flame, at the same x and z, so `depth` is exactly the distance
            // from flame to slice. The turn of 90 degrees about x lays the upright quad flat.
            slice->go->transform()->set_position({0, -depth, -1});
            slice->go->transform()->set_rotation(rt::math::Euler(90, 0, 0));
            slice->go->AddComponent<rt::MeshCollider>()->set_sharedMesh(rt::PhysicsMeshFrom(*quad));
        }

        auto* go = rt::GameObject::Create("NigiriDecorator");
        // Kept inactive until the fields are filled in, so the components first become active with
        // their camera, target, clip and configs in place.
        go->SetActive(false);
        auto* brush = go->AddComponent<NigiriDecoBrush>();
        brush->targetCamera = camera;
        brush->directionTarget = target;
        auto* painter = go->AddComponent<NigiriPainter>();
        // The dab is plain white, so the mark takes the brush's dark brown. Its red of 0.3 against
        // the slice's 1 is what lets a test recognise searing by a drop in the red channel.
        painter->brush = PaintBrush{dab.get(), 0.05f, rt::Color{0.3f, 0.15f, 0.05f, 1}};
        painter->targetCamera = camera;
        painter->paintSE = go->AddComponent<rt::AudioSource>();
        painter->paintSE->clip = clip.get();
        decorator = go->AddComponent<NigiriDecorator>();
        decorator->decoConfigs = {DecoConfig(DecoType::Aburi, Model::BurnerModel, nullptr, flame)};
        decorator->targetCamera = camera;
        go->SetActive(true);
        world.Step(2);
    }
    // Runs before the members are destroyed, so the deselection happens while the decorator still
    // exists, and the next rig starts with nothing selected.
    ~BurnerRig() { NigiriManager::Instance()->SetSelectedDecoType(DecoType::None); }

    static rt::Vec2 Middle() {
        const auto& rs = rt::RenderSystem::Get();
        return {rs.screenWidth() * 0.5f, rs.screenHeight() * 0.5f};
    }
    // A finger held in the middle of the screen for `seconds`.
    void Hold(float seconds) {
        // The finger stays down after the steps, so a test can inspect the lit flame before
        // calling Lift. At 60 steps a second, 1.2 seconds gives 72 steps.
        rt::Input::FeedPointerDown(0, Middle());
        world.Step(static_cast<int>(seconds * 60));
    }
    void Lift() {
        rt::Input::FeedPointerUp(0, Middle());
        world.Step();
    }
};

TEST(NigiriPainter, TheBurnerSearsOnlyASliceWithinItsReach) {
    struct Case {
        const char* name;
        float depth;  // the slice below the flame; the sear reaches 2.5
        bool soft;
        bool seared;
    } cases[] = {{"a slice under the flame", 1, false, true},
                 {"a soft slice under the flame", 1, true, true},
                 {"a slice out of reach", 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BurnerRig rig(c.depth, c.soft);
        NigiriManager::Instance()->SetSelectedDecoType(DecoType::Aburi);
        ASSERT_TRUE(rig.decorator->DecoBrush()->enabled());
        const rt::RenderTexture* paint = rig.slice->paint();
        ASSERT_NE(paint, nullptr);
        // A copy taken before the touch; a reference would follow the texture and the comparison
        // below could never differ.
        const std::vector<rt::Color32> before = paint->pixels();
        rig.Hold(1.2f);
        EXPECT_TRUE(rig.decorator->DecoBrush()->IsEmitting());
        ASSERT_NE(rig.decorator->DecoBrush()->BrushTransform(), nullptr);
        // The flame hangs at the target's depth of z = -1, 9 units in front of the camera at z =
        // -10, although the finger gives just a screen position.
        EXPECT_NEAR(rig.decorator->DecoBrush()->BrushTransform()->position().z, -1, 1e-3f);
        EXPECT_EQ(paint->pixels() != before, c.seared) << "the mark lands in the slice's own texture";
        if (c.seared && !c.soft) {
            // For this 64 by 64 texture the index is 4096 / 2 + 32 = 2080, the same pixel that
            // CentrePixel reads, so before and after are compared at one spot.
            EXPECT_LT(CentrePixel(*paint).r, before[before.size() / 2 + paint->width() / 2].r) << "seared darker under the flame";
        }
        // The sound follows the searing and not the flame: at depth 3 the brush is emitting, yet
        // the source must stay silent.
        EXPECT_EQ(rig.decorator->Painter()->paintSE->isPlaying(), c.seared);
        rig.Lift();
        EXPECT_FALSE(rig.decorator->DecoBrush()->IsEmitting());
    }
}

TEST(NigiriDecoBrush, StaysColdWhileASliceIsDraggedOrWithoutAFlameTemplate) {
    {
        BurnerRig rig(1);
        NigiriManager::Instance()->SetSelectedDecoType(DecoType::Aburi);
        NigiriManager::Instance()->IsNetaDragged = true;
        rig.Hold(1);
        // Lowered with no step in between, so the checks below still see the state left by the
        // held finger. The flag belongs to the singleton and would otherwise carry over to the
        // next rig.
        NigiriManager::Instance()->IsNetaDragged = false;
        EXPECT_FALSE(rig.decorator->DecoBrush()->IsEmitting());
        EXPECT_EQ(rig.decorator->DecoBrush()->BrushTransform(), nullptr);
        rig.Lift();
    }
    {
        BurnerRig rig(1);
        rig.decorator->decoConfigs.clear();
        NigiriManager::Instance()->SetSelectedDecoType(DecoType::Aburi);
        // The rig was activated with a flame in its config, so besides emptying the list the test
        // clears the brush's own template before the touch.
        rig.decorator->DecoBrush()->SetBrushPrefab(nullptr);
        rig.Hold(1);
        EXPECT_FALSE(rig.decorator->DecoBrush()->IsEmitting()) << "no template: nothing to light";
        EXPECT_EQ(CentrePixel(*rig.slice->paint()), rt::Color32::From({1, 0.8f, 0.7f, 1}));
        rig.Lift();
    }
}

TEST(NigiriPainter, TheStampGrowsOnSmallTexturesAndIsPlainWithoutOne) {
    BurnerRig rig(1);
    NigiriPainter* painter = rig.decorator->Painter();
    // The slice's paint texture is 64 wide against the designed 512, on this screen's variant.
    EXPECT_FLOAT_EQ(painter->ScaleMultiplier(rig.slice->renderer), DeviceUtils::GetScreenVariantScale() * 512.0f / 64);
    EXPECT_FLOAT_EQ(painter->ScaleMultiplier(nullptr), 1) << "no renderer";
    // The one renderer is completed step by step, first without a material and then with a
    // material lacking a texture, so each missing link is met in turn and must give a factor of 1.
    auto* bare = rt::GameObject::Create("Bare")->AddComponent<rt::MeshRenderer>();
    EXPECT_FLOAT_EQ(painter->ScaleMultiplier(bare), 1) << "no material";
    rt::Material plain{"Standard"};
    bare->set_sharedMaterial(&plain);
    EXPECT_FLOAT_EQ(painter->ScaleMultiplier(bare), 1) << "no texture";
}

TEST(NigiriDecorator, EachDecorationSwitchesOnItsOwnToolAndNoneSwitchesAllOff) {
    rt::testing::World world;
    auto* negi = rt::GameObject::CreateDetached("negi")->AddComponent<GunkanNozzleConfig>();
    negi->itemType = SushiConfig::GunkanNetaType::Negi;
    auto* go = rt::GameObject::Create("NigiriDecorator");
    go->SetActive(false);
    go->AddComponent<NigiriDecoBrush>();
    go->AddComponent<NigiriPainter>();
    auto* decorator = go->AddComponent<NigiriDecorator>();
    // Filled in before activation because the nozzle controller, which the test asks for after one
    // step, exists on account of the pouring entries in this list.
    decorator->decoConfigs = {DecoConfig(DecoType::Aburi, Model::BurnerModel), DecoConfig(DecoType::Negi, Model::GunkanNetaModel, negi),
                              DecoConfig(DecoType::Wasabi, Model::None), DecoConfig(DecoType::Mayonnaise, Model::GunkanNetaModel)};
    go->SetActive(true);
    world.Step();
    NigiriNozzleController* nozzles = decorator->NozzleController();
    ASSERT_NE(nozzles, nullptr) << "a pouring decoration makes the nozzles";
    EXPECT_EQ(nozzles->nigiriDecorator.get(), decorator);
    EXPECT_EQ(decorator->GetNigiriDecoConfig(DecoType::Onion), nullptr) << "not on the menu";

    auto* manager = NigiriManager::Instance();
    struct Case {
        DecoType type;
        bool burner, nozzles;
        SushiConfig::GunkanNetaType pours;
    } cases[] = {
        {DecoType::Aburi, true, false, SushiConfig::GunkanNetaType::None},
        {DecoType::Negi, false, true, SushiConfig::GunkanNetaType::Negi},
        {DecoType::Wasabi, false, false, SushiConfig::GunkanNetaType::None},
        {DecoType::Mayonnaise, false, true, SushiConfig::GunkanNetaType::None},  // no nozzle config
        {DecoType::Onion, false, false, SushiConfig::GunkanNetaType::None},      // no decoration config
        {DecoType::None, false, false, SushiConfig::GunkanNetaType::None},
    };
    // The rows run in order on the same decorator, so each also checks that the previous tool was
    // switched off: going from Aburi to Negi must disable brush and painter as it enables the
    // nozzles. Mayonnaise enables the nozzles but selects None.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        manager->SetSelectedDecoType(c.type);
        EXPECT_EQ(decorator->DecoBrush()->enabled(), c.burner);
        EXPECT_EQ(decorator->Painter()->enabled(), c.burner);
        EXPECT_EQ(nozzles->enabled(), c.nozzles);
        EXPECT_EQ(nozzles->GetSelectedNetaType(), c.pours);
    }

    // While the decorator is off the menu's choice waits; the kitchen applies it when stacking starts.
    go->SetActive(false);
    manager->SetSelectedDecoType(DecoType::Aburi);
    go->SetActive(true);
    // The last row above left None selected, so the brush was already off; reactivating must not
    // pick up the waiting Aburi by itself.
    EXPECT_FALSE(decorator->DecoBrush()->enabled());
    decorator->RefreshSelectedDecoType();
    EXPECT_TRUE(decorator->DecoBrush()->enabled());
    manager->SetSelectedDecoType(DecoType::None);
}

}  // namespace
}  // namespace sushi
