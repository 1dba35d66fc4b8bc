/*
 * Checks how sauce is painted onto a maki slice and how the chosen decoration sets up the painter.
 * A slice starts with its canvas off; once its immobilizer has frozen it, the canvas goes on and a
 * finger position is turned into paint on the slice's own texture. The choice travels from
 * MakiManager to the decorator, which looks up the matching config, fills in the painter's brush
 * and enables or disables the painter. The manager is shared state, so tests set the choice they
 * need, and the decorator follows it only while it is active.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/kitchen/maki/MakiDecorator.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNetaImmobilizer.h"
#include "game/kitchen/maki/MakiPainter.h"
#include "game/paint/DynamicCanvas.h"
#include "runtime/core/GameObject.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/physics/MeshCollider.h"
#include "tests/game/paint/PaintFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using namespace paint_test;

// A kept slice on the turntable: a paintable quad whose canvas waits for the slice to rest.
struct SliceFixture {
    rt::testing::World world;
    std::unique_ptr<rt::Mesh> quad = MakeQuad();
    std::unique_ptr<rt::Texture2D> rice = Solid(64, {1, 1, 1, 1});
    std::unique_ptr<rt::Texture2D> dab = Solid(8, {1, 1, 1, 1});
    rt::Material material{"Standard"};
    rt::Camera* camera = MakeMainCamera();
    std::unique_ptr<PaintableQuad> slice;
    MakiNetaImmobilizer* immobilizer = nullptr;
    MakiPainter* painter = nullptr;

    SliceFixture() {
        material.set_name("MakiBase");
        material.SetTexture("_MainTex", rice.get());
        InstallPaintMaterials();
        slice = std::make_unique<PaintableQuad>(quad.get(), &material, 5);
        // The canvas must be off at the start. Were it on, the slice would take paint at once and
        // the wait for it to rest could not be observed.
        slice->canvas->set_enabled(false);
        auto* collider = slice->go->AddComponent<rt::MeshCollider>();
        collider->set_sharedMesh(rt::PhysicsMeshFrom(*quad));
        immobilizer = slice->go->AddComponent<MakiNetaImmobilizer>();
        // The painter gets its brush by hand here, without a decorator, so these checks depend on
        // painting alone.
        painter = rt::GameObject::Create("MakiDecorator")->AddComponent<MakiPainter>();
        painter->brush.SetBrushTexture(dab.get());
        painter->brush.SetScale(0.25f);
        painter->brush.SetColor({1, 0, 0, 1});
        painter->brush.SetColorBlending(PaintBrush::ColorBlendType::UseColor);
    }
    rt::Vec2 ScreenOf(rt::Vec3 world) const {
        const rt::Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

TEST(MakiPainter, PaintsASliceOnlyOnceItHasComeToRestAndThePaintShowsInItsTexture) {
    SliceFixture f;
    f.world.Step(2);
    ASSERT_FALSE(f.immobilizer->IsImmobilized());
    EXPECT_FALSE(f.painter->PaintAt(f.ScreenOf({0.5f, 0.5f, 5}))) << "a slice still settling takes no paint";

    // The immobilizer goes once it has frozen the slice; resting switches the canvas on.
    ASSERT_TRUE(f.world.RunUntil([&] { return f.slice->canvas->enabled(); }, 60 * 10));
    EXPECT_EQ(f.slice->go->GetComponent<MakiNetaImmobilizer>(), nullptr);
    // The canvas has only just been switched on and needs frames to create its paint texture,
    // which is asserted next.
    f.world.Step(2);
    ASSERT_NE(f.slice->paint(), nullptr);
    EXPECT_EQ(f.slice->material()->GetTexture("_MainTex"), f.slice->paint()) << "the slice shows its paint texture";

    EXPECT_TRUE(f.painter->PaintAt(f.ScreenOf({0.5f, 0.5f, 5})));
    // The quad's centre is texture coordinate 0.5 and its edge, one unit away, is 1. World 0.5
    // therefore maps to 0.5 + 0.5 / 2 = 0.75 in both directions.
    EXPECT_EQ(PixelAt(*f.slice->paint(), 0.75f, 0.75f), (rt::Color32{255, 0, 0, 255})) << "the sauce lands under the finger";
    EXPECT_EQ(PixelAt(*f.slice->paint(), 0.25f, 0.25f), (rt::Color32{255, 255, 255, 255})) << "and nowhere else";
    EXPECT_EQ(PixelAt(*f.rice, 0.75f, 0.75f), (rt::Color32{255, 255, 255, 255})) << "the shared rice texture is untouched";

    EXPECT_FALSE(f.painter->PaintAt(f.ScreenOf({3, 3, 5}))) << "beside the slice: nothing";
}

using DecoType = SushiConfig::MakiDecoType;

// Builds a config of the Paint kind. With useColor the brush paints in the given colour; without
// it that colour is ignored and the texture's own colours are used.
MakiDecoConfig* Sauce(DecoType type, rt::Texture* texture, bool useColor, rt::Color color) {
    auto* config = rt::GameObject::Create("MakiDecoConfig")->AddComponent<MakiDecoConfig>();
    config->itemType = type;
    config->makiDecoModelType = MakiDecoModelType::Paint;
    config->brushTexture = texture;
    config->useColor = useColor;
    config->brushColor = color;
    return config;
}

TEST(MakiDecorator, TheChosenSauceConfiguresThePainterAndNoneSwitchesItOff) {
    rt::testing::World world;
    auto dab = Solid(8, {1, 1, 1, 1});
    auto drops = Solid(8, {0.2f, 0.1f, 0, 1});
    auto* go = rt::GameObject::Create("MakiDecorator");
    go->SetActive(false);
    auto* painter = go->AddComponent<MakiPainter>();
    auto* decorator = go->AddComponent<MakiDecorator>();
    // A later config of one type replaces an earlier one: the sheet list comes first.
    decorator->rollSheetConfigs = {Sauce(DecoType::Ketchup, drops.get(), false, {0, 0, 1, 1})};
    // Ketchup is in both lists with different settings. The checks below expect dab and red, so
    // the entry from this list has to win over the one in rollSheetConfigs.
    decorator->decoConfigs = {Sauce(DecoType::Ketchup, dab.get(), true, {1, 0, 0, 1}),
                              Sauce(DecoType::SoySauce, drops.get(), false, {0, 1, 0, 1})};
    go->SetActive(true);
    world.Step(1);
    EXPECT_FALSE(painter->enabled()) << "no tool is on until the player picks one";

    auto* manager = MakiManager::Instance();
    manager->SetSelectedDecoType(DecoType::Ketchup);
    EXPECT_TRUE(painter->enabled());
    EXPECT_EQ(painter->brush.brushTexture.get(), dab.get());
    EXPECT_EQ(painter->brush.colorBlendType, PaintBrush::ColorBlendType::UseColor);
    EXPECT_EQ(painter->brush.brushColor, (rt::Color{1, 0, 0, 1}));

    manager->SetSelectedDecoType(DecoType::SoySauce);
    EXPECT_TRUE(painter->enabled());
    EXPECT_EQ(painter->brush.brushTexture.get(), drops.get());
    // The config carries green, but useColor is false. Keeping the blend type from the ketchup
    // chosen before would tint the sauce.
    EXPECT_EQ(painter->brush.colorBlendType, PaintBrush::ColorBlendType::UseBrush) << "the brush's own colours";

    manager->SetSelectedDecoType(DecoType::None);
    EXPECT_FALSE(painter->enabled());

    // While inactive the decorator misses the change to ketchup, and the painter stays off.
    // Activation is followed by an explicit refresh, which reads the manager's current choice.
    go->SetActive(false);
    manager->SetSelectedDecoType(DecoType::Ketchup);
    EXPECT_FALSE(painter->enabled()) << "an inactive decorator no longer follows the menu";
    go->SetActive(true);
    decorator->RefreshSelectedDecoType();
    EXPECT_TRUE(painter->enabled()) << "the current choice applies on refresh";
}

TEST(MakiDecorator, DecoratingSwitchedOnBeforeItsFirstFrameKeepsTheChosenTool) {
    rt::testing::World world;
    auto dab = Solid(8, {1, 1, 1, 1});
    // The choice is made before the decorator exists, so no change will be announced to it later.
    // It has to read the choice when it is refreshed.
    MakiManager::Instance()->SetSelectedDecoType(DecoType::Ketchup);
    auto* go = rt::GameObject::Create("MakiDecorator");
    go->SetActive(false);
    auto* painter = go->AddComponent<MakiPainter>();
    auto* decorator = go->AddComponent<MakiDecorator>();
    decorator->decoConfigs = {Sauce(DecoType::Ketchup, dab.get(), true, {1, 0, 0, 1})};
    // What the kitchen does when decorating starts: activate, switch on, refresh; then a frame.
    go->SetActive(true);
    decorator->SetDecoEnabled(true);
    decorator->RefreshSelectedDecoType();
    // The tool is already on when the first frame runs. Any start-up work in that frame that
    // switches the tools off would undo the choice, which is what the check after it guards.
    world.Step(1);
    EXPECT_TRUE(painter->enabled());
}

}  // namespace
}  // namespace sushi
