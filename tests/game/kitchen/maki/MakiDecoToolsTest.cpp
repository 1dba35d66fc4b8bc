// The maki decoration tools: placing objects, scattering grains, wrapping in another sheet, and
// the decorator that switches them by the chosen decoration.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/AppConst.h"
#include "game/kitchen/maki/MakiDeco.h"
#include "game/kitchen/maki/MakiDecoMeshBrush.h"
#include "game/kitchen/maki/MakiDecoParticleBrush.h"
#include "game/kitchen/maki/MakiDecoRollSheetBrush.h"
#include "game/kitchen/maki/MakiDecorator.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiPainter.h"
#include "game/kitchen/maki/MakiParticleDeco.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/input/Input.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "runtime/particles/ParticleSystem.h"
#include "tests/game/paint/PaintFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using namespace paint_test;
using DecoType = SushiConfig::MakiDecoType;

// A small decoration object: a box tagged "Deco" that counts as one decoration.
rt::GameObject* DecoTemplate(const char* name = "Deco") {
    // The template is detached, so brushes instantiate copies of it while it does not count as a
    // placed object itself. The collider has the same 0.2 size as the mesh, which lets a later ray
    // meet a placed copy. That is what the stacking checks below depend on.
    auto* go = rt::GameObject::CreateDetached(name);
    go->set_tag(AppConst::TAG_DECO);
    go->AddComponent<rt::MeshFilter>()->set_sharedMesh(rt::RuntimeMeshes::Adopt(rt::Primitives::Box({0.2f, 0.2f, 0.2f})));
    go->AddComponent<rt::MeshRenderer>();
    go->AddComponent<rt::BoxCollider>()->set_size({0.2f, 0.2f, 0.2f});
    go->AddComponent<MakiDeco>();
    return go;
}

// A slice face-on to the camera at z = 5: a wide box tagged as rice, and a brush host.
struct ToolRig {
    // Members are built in the order they are declared, so the world has to stay first: the camera
    // and the objects after it are created into it. It is also destroyed last, after whatever a
    // derived rig owns.
    rt::testing::World world;
    rt::Camera* camera = MakeMainCamera();
    rt::GameObject* slice = rt::GameObject::Create("Slice");
    rt::Transform* decoMeshes = rt::GameObject::Create("DecoMeshes")->transform();
    rt::GameObject* host = rt::GameObject::Create("MakiDecorator");
    ToolRig() {
        slice->set_tag(AppConst::TAG_SYARI);
        slice->transform()->set_position({0, 0, 5});
        // Centred at z = 5 and 0.2 deep, the box has its front face at z = 4.9 and reaches from -2
        // to 2 in x and y. Expected positions use that face, not the centre.
        slice->AddComponent<rt::BoxCollider>()->set_size({4, 4, 0.2f});
    }
    // Gives the pointer position that lies over a world point. A finger there casts a ray through
    // the point, but it may meet a nearer surface first, so a hit is not exactly at the point
    // passed in.
    rt::Vec2 ScreenOf(rt::Vec3 world) const {
        const rt::Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    template <typename T>
    T* Brush() {
        // On an active host the component is added first and gets its camera and parent
        // afterwards, so a brush must not need either of them at the moment it is added.
        auto* brush = host->AddComponent<T>();
        brush->targetCamera = camera;
        brush->brushParent = decoMeshes;
        return brush;
    }
    // Feeding the input changes nothing by itself; the single step is the frame in which the
    // brushes see the press. Release works the same way, so a press and a release always fall into
    // separate frames.
    void Press(rt::Vec2 at) {
        rt::Input::FeedPointerDown(0, at);
        world.Step();
    }
    void Release(rt::Vec2 at) {
        rt::Input::FeedPointerUp(0, at);
        world.Step();
    }
    // Counts the MakiDeco components anywhere below the parent, so an object placed on top of
    // another is counted wherever in that hierarchy it hangs.
    int Placed() const { return static_cast<int>(decoMeshes->GetComponentsInChildren<MakiDeco>().size()); }
};

TEST(MakiDecoMeshBrush, TheRandomYawGivesAUnitRotationThatStandsOnTheSurface) {
    // The own field is the template's rotation in Euler degrees, y is the random yaw part handed
    // to PlacedRotation, and normal is the surface it must stand on. Fixed values replace the
    // random draw, so each case repeats exactly.
    struct Case { const char* what; rt::Vec3 own; float y; rt::Vec3 normal; };
    const Case cases[] = {
        {"upright template, the largest yaw part", {0, 0, 0}, 1.0f, {0, 1, 0}},
        {"upright template onto a side face", {0, 0, 0}, -0.7f, {1, 0, 0}},
        {"upright template onto a slanted face", {0, 0, 0}, 0.3f, {0, 0.6f, 0.8f}},
        {"upright template onto the face towards the camera", {0, 0, 0}, 0.9f, {0, 0, -1}},
        {"a tilted template", {30, 45, 10}, 0.8f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rt::Quat q = MakiDecoMeshBrush::PlacedRotation(rt::math::Euler(c.own), c.y, c.normal);
        // The yaw part goes up to 1.0 here, where a quaternion built from it without normalising
        // would be longer than 1 and would scale the object's axes as well as turn them.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << "only a unit quaternion is a rotation";
        // The up axis is compared with the normal just for the unrotated template. A template with
        // a tilt of its own keeps that tilt relative to the surface, so its up axis need not match
        // the normal.
        if (c.own == rt::Vec3(0, 0, 0)) {
            const rt::Vec3 up = q * rt::math::Up();
            EXPECT_NEAR(glm::distance(up, glm::normalize(c.normal)), 0, 1e-4f) << "the object stands on the surface";
        }
    }
    // Two different draws turn it differently about the surface.
    const rt::Quat a = MakiDecoMeshBrush::PlacedRotation({1, 0, 0, 0}, -0.5f, {0, 1, 0});
    const rt::Quat b = MakiDecoMeshBrush::PlacedRotation({1, 0, 0, 0}, 0.5f, {0, 1, 0});
    // Both forward vectors have length 1, so a distance of 0.5 between their tips means an angle
    // of about 29 degrees: 2 * sin(14.5°) is roughly 0.5. Draws of -0.5 and 0.5 have to differ by
    // more than that.
    EXPECT_GT(glm::distance(a * rt::math::Forward(), b * rt::math::Forward()), 0.5f);
}

TEST(MakiDecoMeshBrush, HoldingStillPlacesOneObjectAndThenOnlyBesideTheOneJustPlaced) {
    ToolRig rig;
    auto* brush = rig.Brush<MakiDecoMeshBrush>();
    rt::GameObject* prefab = DecoTemplate();
    brush->brushPrefabs = {prefab};
    brush->decoType = DecoType::Blueberry;
    const rt::Vec2 at = rig.ScreenOf({0, 0, 5});

    rig.Press(at);
    ASSERT_EQ(rig.Placed(), 1) << "one at the press";
    const MakiDeco* first = rig.decoMeshes->GetComponentsInChildren<MakiDeco>().front();
    EXPECT_EQ(first->decoType, DecoType::Blueberry);
    // The slice is centred at z = 5 with half a depth of 0.1, so its near face is at 5 - 0.1 =
    // 4.9. The object's pivot has to sit there and not at the slice's centre.
    EXPECT_NEAR(first->transform()->position().z, 4.9f, 1e-3f) << "on the slice's face";
    // The brush remembers the collider of the object it placed last. That is how a finger held
    // still can be told apart from one that has moved on to something else.
    EXPECT_EQ(brush->LastDecoCollider(), first->GetComponent<rt::Collider>());

    rig.world.Step(60);  // one second held still: the ray meets the object just placed
    EXPECT_EQ(rig.Placed(), 1) << "nothing is stacked onto it";

    // The finger slides beside it: the next interval places another.
    rt::Input::FeedPointerMove(0, rig.ScreenOf({1, 1, 5}));
    // The point (1, 1) is still on the slice, which reaches to 2, and well clear of the first 0.2
    // box. However many intervals fit into these 20 frames, the count stops at two, because the
    // ray then meets the second object, which has become the last one placed.
    rig.world.Step(20);
    EXPECT_EQ(rig.Placed(), 2);
    rig.Release(rig.ScreenOf({1, 1, 5}));

    // A fresh press on an object it placed puts one on top.
    rig.Press(rig.ScreenOf({1, 1, 5}));
    // The finger is at the same spot where holding placed nothing more. The rule against stacking
    // therefore holds within one press, and lifting the finger ends it.
    EXPECT_EQ(rig.Placed(), 3);
    rig.Release(rig.ScreenOf({1, 1, 5}));

    // The plate and untagged objects take nothing; an empty list places nothing.
    struct Case { const char* what; std::string tag; bool withPrefabs; };
    const Case refused[] = {{"the plate", AppConst::TAG_PLATE, true}, {"untagged", AppConst::TAG_UNTAGGED, true},
                            {"no templates", AppConst::TAG_SYARI, false}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // The same slice is retagged for each case, so the tag or the missing template is the one
        // thing that differs from the placements that worked above.
        rig.slice->set_tag(c.tag);
        brush->brushPrefabs = c.withPrefabs ? std::vector<rt::Ref<rt::GameObject>>{prefab} : std::vector<rt::Ref<rt::GameObject>>{};
        const int before = rig.Placed();
        // The point (-1, -1) is away from the objects placed so far, so the ray reaches the slice
        // itself. Hitting one of them instead would test the wrong tag.
        rig.Press(rig.ScreenOf({-1, -1, 5}));
        rig.world.Step(30);
        rig.Release(rig.ScreenOf({-1, -1, 5}));
        EXPECT_EQ(rig.Placed(), before);
    }
}

TEST(MakiDecoMeshBrush, ATintedDecorationTakesItsColourAndRandomScaleAndAlpha) {
    ToolRig rig;
    auto* brush = rig.Brush<MakiDecoMeshBrush>();
    rt::Material berry{"Standard"};
    rt::GameObject* prefab = DecoTemplate();
    // All copies start from this one material. Tinting it in place would recolour the template and
    // every other object that uses it, which the last check of this test looks for.
    prefab->GetComponent<rt::Renderer>()->set_sharedMaterial(&berry);
    brush->brushPrefabs = {prefab};
    brush->UseBrashColor = true;
    brush->BrashColor = {0.9f, 0.2f, 0.1f, 1};
    brush->isScaleRandomized = true;
    brush->isAlphaRandomized = true;
    for (int i = 0; i < 8; ++i) {
        // The presses run from x = -1.5 to -1.5 + 0.4 * 7 = 1.3, all on the slice. An object is at
        // most 0.2 * 1.2 = 0.24 wide, less than the 0.4 step, so each press meets bare slice and
        // not its neighbour.
        rig.Press(rig.ScreenOf({-1.5f + 0.4f * static_cast<float>(i), 0, 5}));
        rig.Release(rig.ScreenOf({-1.5f + 0.4f * static_cast<float>(i), 0, 5}));
    }
    const auto placed = rig.decoMeshes->GetComponentsInChildren<MakiDeco>();
    ASSERT_EQ(placed.size(), 8u);
    for (const MakiDeco* d : placed) {
        const rt::Material* m = d->GetComponent<rt::Renderer>()->sharedMaterial();
        ASSERT_NE(m, nullptr);
        // The tint goes into the emission colour, while the random alpha checked below is in the
        // main colour, so the two settings do not overwrite each other.
        EXPECT_EQ(m->GetColor("_EmissionColor"), brush->BrashColor);
        const float scale = d->transform()->localScale().x;
        // The draws are random, so only their ranges are checked: 0.2 to 1.2 for the scale and 0.5
        // to 1 for the alpha. The test holds for any seed.
        EXPECT_GE(scale, 0.2f);
        EXPECT_LE(scale, 1.2f);
        EXPECT_GE(m->color().a, 0.5f);
        EXPECT_LE(m->color().a, 1.0f);
    }
    EXPECT_EQ(berry.GetColor("_EmissionColor"), (rt::Color{0, 0, 0, 0})) << "each object tints its own copy";
}

// An emitter template of grains that fall onto what is below and settle there.
rt::GameObject* GrainEmitter() {
    auto* go = rt::GameObject::CreateDetached("GrainEmitter");
    auto* ps = go->AddComponent<rt::ParticleSystem>();
    // Nothing plays until the brush starts the system, so the grains seen in a test come from a
    // press and not from the emitter merely existing.
    ps->main.playOnAwake = false;
    ps->main.startLifetime = rt::MinMaxCurve(0.6f);
    ps->main.startSpeed = rt::MinMaxCurve(0.2f);
    ps->main.gravityModifier = 1;
    // In world space a grain keeps falling from where it was born. In local space the grains in
    // the air would be dragged along whenever the emitter follows the finger.
    ps->main.simulationSpace = rt::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 60;
    ps->collision.enabled = true;
    ps->collision.type = rt::ParticleSystem::CollisionModule::Type::World;
    return go;
}

TEST(MakiDecoParticleBrush, KeepsOneEmitterThatFollowsTheFingerAndItsGrainsBecomeDecorations) {
    ToolRig rig;
    // Grains fall from the finger onto a board below the slice.
    auto* board = rt::GameObject::Create("Board");
    board->transform()->set_position({0, -2.5f, 5});
    // The board's top is at -2.5 + 0.1 = -2.4. The finger's ray meets the slice at about y =
    // -0.98, so grains drop roughly 1.4 units, which they have to manage within their lifetime of
    // 0.6 seconds.
    board->AddComponent<rt::BoxCollider>()->set_size({6, 0.2f, 6});
    auto* brush = rig.Brush<MakiDecoParticleBrush>();
    rt::GameObject* emitterPrefab = GrainEmitter();
    brush->SetBrushParticlePrefab(emitterPrefab);
    // The prefab is set before Configure here and after it in the second round below, so the brush
    // has to accept the two calls in either order.
    brush->Configure(DecoType::Sesame, {DecoTemplate("Grain")});

    const rt::Vec2 a = rig.ScreenOf({-0.5f, -1, 5}), b = rig.ScreenOf({0.5f, -1, 5});
    rig.Press(a);
    rt::GameObject* emitter = brush->EmitterObject();
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(brush->Emitter()->isEmitting());
    rt::Input::FeedPointerMove(0, b);
    rig.world.Step(30);
    EXPECT_EQ(brush->EmitterObject(), emitter) << "one emitter";
    // The ray through x = 0.5 at depth 5 meets the slice's face at depth 4.9, so the emitter
    // belongs at 0.5 * 4.9 / 5 = 0.49.
    EXPECT_NEAR(emitter->transform()->position().x, 0.5f * 4.9f / 5, 0.05f) << "moved to the finger";
    rig.Release(b);
    EXPECT_EQ(brush->EmitterObject(), emitter) << "kept after the finger lifts";
    // Lifting the finger stops new grains but leaves the emitter alive, because the grains still
    // in the air belong to it and have yet to land.
    EXPECT_FALSE(brush->Emitter()->emission.enabled);
    // Ninety frames are 1.5 seconds, more than twice a grain's lifetime, so no grain of this round
    // is left to be converted in the next one.
    rig.world.Step(90);
    const int grains = rig.Placed();
    EXPECT_GT(grains, 5);
    for (const MakiDeco* d : rig.decoMeshes->GetComponentsInChildren<MakiDeco>()) EXPECT_EQ(d->decoType, DecoType::Sesame);
    // The budget counts the same conversions as the scene holds. If the two drifted apart, the
    // ceiling for a visit would stop grains too early or too late.
    EXPECT_EQ(brush->GrainBudget().converted, grains);

    // Another decoration with the same emitter: the kept emitter now makes its grains.
    brush->Configure(DecoType::Tobikko, {DecoTemplate("Roe")});
    brush->SetBrushParticlePrefab(emitterPrefab);
    rig.Press(a);
    EXPECT_EQ(brush->EmitterObject(), emitter);
    rig.world.Step(20);
    rig.Release(a);
    rig.world.Step(90);
    int roe = 0;
    for (const MakiDeco* d : rig.decoMeshes->GetComponentsInChildren<MakiDeco>()) roe += d->decoType == DecoType::Tobikko;
    EXPECT_GT(roe, 0);
    // Everything added since the first round must be roe. A kept emitter that still made sesame
    // would raise the total without raising this count.
    EXPECT_EQ(roe, rig.Placed() - grains);

    // Another template: the emitter goes.
    const rt::Ref<rt::GameObject> old(emitter);
    brush->SetBrushParticlePrefab(GrainEmitter());
    // The Ref turns false once its object is destroyed, where the bare emitter pointer would
    // dangle. The step gives a deferred destruction the frame it needs.
    rig.world.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(brush->EmitterObject(), nullptr);
}

TEST(MakiParticleDeco, EverySettledGrainBecomesAnObjectUpToTheVisitsCeiling) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("Emitter");
    // Switched off while it is put together, so the component starts with its parent, templates
    // and type already set.
    go->SetActive(false);
    auto* ps = go->AddComponent<rt::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.maxParticles = 3000;
    ps->main.simulationSpace = rt::ParticleSystemSimulationSpace::World;
    // With emission off, the grains handed in by settle are the only ones, which makes the exact
    // counts below possible.
    ps->emission.enabled = false;
    auto* deco = go->AddComponent<MakiParticleDeco>();
    rt::Transform* root = rt::GameObject::Create("DecoMeshes")->transform();
    deco->meshObjectParent = root;
    deco->netaPrefabs = {DecoTemplate("Grain")};
    deco->decoType = DecoType::Caviar;
    go->SetActive(true);
    auto settle = [&](int n) {
        std::vector<rt::Particle> grains(static_cast<size_t>(n));
        // Each grain has 0.05 of its 2 seconds left, so it is at the end of its life and a single
        // frame is enough to turn it into an object.
        for (auto& p : grains) p.remainingLifetime = 0.05f, p.startLifetime = 2, p.startSize = 1;
        ps->SetParticles(grains);
        world.Step();
    };
    EXPECT_GE(MakiGrainBudget::kCeilingPerVisit, 2000);
    settle(400);
    EXPECT_EQ(root->childCount(), 400) << "no limit within a frame";
    EXPECT_EQ(root->GetChild(0)->GetComponent<MakiDeco>()->decoType, DecoType::Caviar);
    // This leaves room for ten more. Of the next 50 grains ten are converted, giving 400 + 10 =
    // 410 children, and the other 40 make nothing.
    deco->budget->converted = deco->budget->ceiling - 10;
    settle(50);
    EXPECT_EQ(root->childCount(), 410) << "the visit's ceiling holds";
}

// Kept slices that show a sheet: two paintable quads and two plain ones.
struct SheetRig : ToolRig {
    // The order matters on destruction, which runs backwards: the painted quads go before the
    // material, textures and mesh they use, and the base class's world goes last.
    std::unique_ptr<rt::Mesh> quad = MakeQuad();
    std::unique_ptr<rt::Texture2D> nori = Solid(16, {0, 0, 0, 1});
    std::unique_ptr<rt::Texture2D> smallSheet = Solid(16, {1, 0.5f, 0, 1});
    // The large sheet is 32 wide and the small one 16, so a paint texture's width tells which
    // sheet it was made from.
    std::unique_ptr<rt::Texture2D> largeSheet = Solid(32, {0, 1, 0, 1});
    std::unique_ptr<rt::Texture2D> dab = Solid(8, {1, 1, 1, 1});
    rt::Material material{"Standard"};
    std::vector<std::unique_ptr<PaintableQuad>> painted;
    std::vector<rt::GameObject*> plain;
    MakiDecoConfig* config = rt::GameObject::CreateDetached("SheetConfig")->AddComponent<MakiDecoConfig>();
    SheetRig() {
        material.set_name("MakiBase");
        material.SetTexture("_MainTex", nori.get());
        InstallPaintMaterials();
        std::vector<rt::Ref<rt::GameObject>> slices;
        for (int i = 0; i < 2; ++i) {
            painted.push_back(std::make_unique<PaintableQuad>(quad.get(), &material, 5));
            // The quads stand at x = -3 and x = 0, so a tap in the middle of the screen is nowhere
            // near the first one.
            painted.back()->go->transform()->set_position({-3.0f + 3.0f * static_cast<float>(i), 0, 5});
            slices.emplace_back(painted.back()->go);
        }
        for (int i = 0; i < 2; ++i) {
            auto* go = rt::GameObject::Create("PlainSlice");
            go->AddComponent<rt::MeshFilter>()->set_sharedMesh(quad.get());
            go->AddComponent<rt::MeshRenderer>()->set_sharedMaterial(&material);
            plain.push_back(go);
            slices.emplace_back(go);
        }
        config->itemType = DecoType::TobikkoRollSheet;
        config->makiDecoModelType = MakiDecoModelType::RollSheet;
        // One entry per roll size, in the order small, medium, large. The empty middle entry is
        // the case of a sheet that is missing for a size.
        config->rollTextures = {smallSheet.get(), nullptr, largeSheet.get()};
        auto* manager = MakiManager::Instance();
        // The manager is reached through Instance, so it may hold state from earlier use and is
        // reset first. The size comes before the selection because it decides how many slices are
        // kept.
        manager->ResetVisit();
        manager->SetMakiBaseSizeWithNumberOfNeta(1);  // small: all four slices are kept
        manager->SelectCutSushi(slices);
    }
};

TEST(MakiDecoRollSheetBrush, AllKeptSlicesChangeAtOnceAndPaintAfterwardsStillShows) {
    SheetRig rig;
    // The canvases need frames to run before they have a paint texture; painting right after
    // construction would find none.
    rig.world.Step(2);
    ASSERT_EQ(MakiManager::Instance()->SelectedSushiArray().size(), 4u);
    PaintableQuad& first = *rig.painted[0];
    ASSERT_NE(first.paint(), nullptr);
    PaintBrush brush;
    brush.SetBrushTexture(rig.dab.get());
    brush.SetScale(0.25f);
    brush.SetColor({1, 0, 0, 1});
    brush.SetColorBlending(PaintBrush::ColorBlendType::UseColor);
    ASSERT_TRUE(first.canvas->PaintUVDirect(&brush, {0.75f, 0.75f}));

    auto* sheet = rig.Brush<MakiDecoRollSheetBrush>();
    sheet->SetConfig(rig.config);
    ASSERT_TRUE(sheet->ApplySheet());
    const rt::Color32 orange = rt::Color32::From({1, 0.5f, 0, 1});
    for (const auto& q : rig.painted) {
        ASSERT_NE(q->paint(), nullptr);
        // Had the sheet simply been put into _MainTex, the slice would look right now but later
        // strokes would go to a texture nobody sees.
        EXPECT_EQ(q->material()->GetTexture("_MainTex"), q->paint()) << "the slice still shows its paint texture";
        EXPECT_EQ(PixelAt(*q->paint(), 0.25f, 0.25f), orange);
        EXPECT_EQ(PixelAt(*q->paint(), 0.75f, 0.75f), orange) << "the sheet covers what was painted before";
    }
    // The slices without a canvas share one material that carries the sheet.
    rt::Material* shared = rig.plain[0]->GetComponent<rt::Renderer>()->sharedMaterial();
    EXPECT_NE(shared, &rig.material);
    // Sharing one new material gives both plain slices the sheet without a copy for each, and
    // without changing the material they came with.
    EXPECT_EQ(rig.plain[1]->GetComponent<rt::Renderer>()->sharedMaterial(), shared);
    EXPECT_EQ(shared->GetTexture("_MainTex"), rig.smallSheet.get());
    EXPECT_EQ(rig.material.GetTexture("_MainTex"), rig.nori.get()) << "the template's material is untouched";

    // Paint over the sheet shows, and a reset comes back to the sheet, not the nori.
    ASSERT_TRUE(first.canvas->PaintUVDirect(&brush, {0.75f, 0.75f}));
    EXPECT_EQ(PixelAt(*first.paint(), 0.75f, 0.75f), (rt::Color32{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(*first.paint(), 0.25f, 0.25f), orange);
    // The reset returns to orange, so applying a sheet replaces the base the canvas resets to and
    // does not just paint over the current pixels.
    first.canvas->ResetPaint();
    EXPECT_EQ(PixelAt(*first.paint(), 0.75f, 0.75f), orange);

    // A tap on the rice applies the sheet again.
    ASSERT_TRUE(first.canvas->PaintUVDirect(&brush, {0.75f, 0.75f}));
    // The tap is at x = 0 while the slice checked stands at x = -3, so a tap anywhere on the rice
    // acts on all kept slices, not just the one touched.
    rig.Press(rig.ScreenOf({0, 0, 5}));
    rig.Release(rig.ScreenOf({0, 0, 5}));
    EXPECT_EQ(PixelAt(*first.paint(), 0.75f, 0.75f), orange);
}

TEST(MakiDecoRollSheetBrush, TheSheetFollowsTheRollsSizeAndAMissingOneChangesNothing) {
    SheetRig rig;
    rig.world.Step(2);
    auto* sheet = rig.Brush<MakiDecoRollSheetBrush>();
    EXPECT_FALSE(sheet->ApplySheet()) << "no config yet";
    sheet->SetConfig(rig.config);
    MakiManager::Instance()->SetMakiBaseSizeWithNumberOfNeta(40);  // large
    ASSERT_TRUE(sheet->ApplySheet());
    const PaintableQuad& first = *rig.painted[0];
    // The paint texture started at 16, the size of the nori. Keeping that size would squeeze the
    // 32 wide sheet into a quarter of its pixels.
    EXPECT_EQ(first.paint()->width(), 32) << "remade at the large sheet's size";
    EXPECT_EQ(PixelAt(*first.paint(), 0.5f, 0.5f), rt::Color32::From({0, 1, 0, 1}));
    MakiManager::Instance()->SetMakiBaseSizeWithNumberOfNeta(8);  // medium: this sheet has none
    EXPECT_FALSE(sheet->ApplySheet());
    // The green of the large sheet is still there: a refused sheet leaves the slices as they were
    // instead of blanking them.
    EXPECT_EQ(PixelAt(*first.paint(), 0.5f, 0.5f), rt::Color32::From({0, 1, 0, 1}));
    // ApplySheet refused twice in this test, yet a single warning is expected over the whole run.
    EXPECT_EQ(rig.world.log().Count(rt::LogLevel::Warning), 1);
}

MakiDecoConfig* Deco(DecoType type, MakiDecoModelType model) {
    auto* config = rt::GameObject::CreateDetached("MakiDecoConfig")->AddComponent<MakiDecoConfig>();
    config->itemType = type;
    config->makiDecoModelType = model;
    return config;
}

TEST(MakiDecorator, EachDecorationSwitchesOnItsOwnToolAlone) {
    ToolRig rig;
    // The host stays off until the tools and the decorator's config lists are complete, so nothing
    // starts up with half of its setup.
    rig.host->SetActive(false);
    auto* painter = rig.host->AddComponent<MakiPainter>();
    auto* grains = rig.Brush<MakiDecoParticleBrush>();
    auto* objects = rig.Brush<MakiDecoMeshBrush>();
    auto* sheet = rig.Brush<MakiDecoRollSheetBrush>();
    auto* decorator = rig.host->AddComponent<MakiDecorator>();
    MakiDecoConfig* sesame = Deco(DecoType::Sesame, MakiDecoModelType::Particle);
    sesame->decoParticle = GrainEmitter();
    sesame->decoPrefabs = {DecoTemplate("Grain")};
    sesame->spawnInterval = 0.1f;
    MakiDecoConfig* blueberry = Deco(DecoType::Blueberry, MakiDecoModelType::Mesh);
    blueberry->decoPrefabs = {DecoTemplate("Berry")};
    blueberry->spawnInterval = 0.4f;
    blueberry->minSpawnDistance = 0.2f;
    blueberry->useColor = true;
    blueberry->brushColor = {0, 0, 1, 1};
    blueberry->isScaleRandomized = true;
    MakiDecoConfig* sheetConfig = Deco(DecoType::NoriRollSheet, MakiDecoModelType::RollSheet);
    decorator->decoConfigs = {Deco(DecoType::Ketchup, MakiDecoModelType::Paint), sesame, blueberry};
    decorator->rollSheetConfigs = {sheetConfig};
    // What the kitchen does when decorating starts: activate, switch on, refresh.
    MakiManager::Instance()->SetSelectedDecoType(DecoType::Blueberry);
    rig.host->SetActive(true);
    decorator->SetDecoEnabled(true);
    decorator->RefreshSelectedDecoType();
    rig.world.Step();

    // The on field is the one tool expected to be enabled, or null when all four must be off.
    struct Case { DecoType type; rt::Behaviour* on; };
    const Case cases[] = {{DecoType::Blueberry, objects}, {DecoType::Ketchup, painter}, {DecoType::Sesame, grains},
                          {DecoType::NoriRollSheet, sheet}, {DecoType::None, nullptr},
                          {DecoType::Tabasco, nullptr} /* no config */};
    const rt::Behaviour* tools[] = {painter, grains, objects, sheet};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // No frame is stepped between the choice and the checks, so the decorator has to react
        // within the call itself.
        MakiManager::Instance()->SetSelectedDecoType(c.type);
        for (const rt::Behaviour* tool : tools) EXPECT_EQ(tool->enabled(), tool == c.on);
    }
    // By now the last choice has switched all tools off. Their settings must have survived that,
    // and must not have been overwritten by the configs of the other decorations chosen in
    // between.
    EXPECT_EQ(grains->decoType, DecoType::Sesame);
    EXPECT_EQ(grains->BrushParticlePrefab(), sesame->decoParticle.get());
    EXPECT_FLOAT_EQ(grains->interval, 0.1f);
    EXPECT_EQ(objects->decoType, DecoType::Blueberry);
    EXPECT_FLOAT_EQ(objects->interval, 0.4f);
    EXPECT_FLOAT_EQ(objects->minDistance, 0.2f);
    EXPECT_TRUE(objects->UseBrashColor);
    EXPECT_EQ(objects->BrashColor, (rt::Color{0, 0, 1, 1}));
    EXPECT_TRUE(objects->isScaleRandomized);
    EXPECT_FALSE(objects->isAlphaRandomized);
    EXPECT_EQ(sheet->Config(), sheetConfig);
}

}  // namespace
}  // namespace sushi
