/*
 * Puts paint canvases on textured quads in a stepped test world and reads pixels back to check
 * where paint lands, how long a paint texture lives and who owns it. The usual path is to build
 * the textures and material, place a PaintableQuad at a given depth, step the world so the canvas
 * sets itself up, then paint and compare. PaintResources::Instance() is the state the canvases
 * have in common: it holds the paint materials and the shared textures, keyed by material name.
 * Moves and destroys are likewise followed by a step before their effect is checked.
 */
#include <gtest/gtest.h>

#include "game/paint/DynamicCanvas.h"
#include "game/paint/PaintResources.h"
#include "runtime/core/Engine.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "tests/game/paint/PaintFixture.h"
#include "tests/support/World.h"

using namespace paint_test;
using sushi::DynamicCanvas;
using sushi::PaintBrush;
using sushi::PaintResources;

namespace {

// The world is declared first, so it exists before the meshes, textures and camera are made and is
// destroyed after them. Brushes, material and quads take raw pointers to these members, so a quad
// must be declared after its Fixture.
struct Fixture {
    rt::testing::World world;
    std::unique_ptr<rt::Mesh> quad = MakeQuad();
    std::unique_ptr<rt::Texture2D> white = Solid(64, {1, 1, 1, 1});
    std::unique_ptr<rt::Texture2D> dab = Solid(8, {1, 1, 1, 1});
    rt::Material material{"Standard"};
    rt::Camera* camera = MakeMainCamera();
    PaintBrush red{nullptr, 0.25f, rt::Color{1, 0, 0, 1}};

    Fixture() {
        // The name is a lookup key: the shared textures and the canvas's texture getters and
        // setters are asked for "Tuna".
        material.set_name("Tuna");
        material.SetTexture("_MainTex", white.get());
        red.SetBrushTexture(dab.get());
        InstallPaintMaterials();
    }
};

}  // namespace

TEST(DynamicCanvas, PaintsWhereAWorldPointLiesAndNowhereElse) {
    Fixture f;
    PaintableQuad q(f.quad.get(), &f.material, 5);
    f.world.Step(2);
    ASSERT_NE(q.paint(), nullptr) << "a visible canvas near the camera makes its paint texture";
    EXPECT_EQ(q.material()->GetTexture("_MainTex"), q.paint());
    // The quad reaches from -1 to 1 on x and y, so a uv is (x + 1) / 2: 0.5 gives 0.75. A mirrored
    // mapping would paint (0.25, 0.25) instead, which must stay white.
    EXPECT_TRUE(q.canvas->Paint(&f.red, {0.5f, 0.5f, 5}));  // uv (0.75, 0.75)
    EXPECT_EQ(PixelAt(*q.paint(), 0.75f, 0.75f), (rt::Color32{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(*q.paint(), 0.25f, 0.25f), (rt::Color32{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(*f.white, 0.75f, 0.75f), (rt::Color32{255, 255, 255, 255})) << "the material's own texture is untouched";
    EXPECT_FALSE(q.canvas->Paint(&f.red, {0.5f, 0.5f, 5.3f})) << "off the surface: nothing";
    EXPECT_FALSE(q.canvas->Paint(&f.red, {3, 0, 5})) << "beside the quad: nothing";
    EXPECT_FALSE(q.canvas->PaintUVDirect(nullptr, {0.5f, 0.5f}));
    // The message says that no brush is set; the test matches its exact wording.
    EXPECT_TRUE(f.world.log().Contains("ブラシが設定されていません"));
    // The nearest-surface form: above the middle, every corner is as near, so the first corner's
    // first triangle takes the point at its centroid, (1/3, -1/3) on the quad.
    PaintBrush blue{f.dab.get(), 0.05f, rt::Color{0, 0, 1, 1}};
    // Paint refused a point this far off the surface above, while this form accepts it. The
    // centroid's uv is ((1/3 + 1) / 2, (-1/3 + 1) / 2) = (2/3, 1/3).
    EXPECT_TRUE(q.canvas->PaintNearestTriangleSurface(&blue, {0, 0, 5.3f}));
    EXPECT_EQ(PixelAt(*q.paint(), 2.0f / 3, 1.0f / 3), (rt::Color32{0, 0, 255, 255}));
}

TEST(DynamicCanvas, RayHitsOnAMeshColliderPaintAtTheSecondTextureCoordinates) {
    Fixture f;
    // A quad whose first set is mirrored: only the second set leads to the hit's own spot.
    auto mesh = MakeQuad();
    mesh->set_uv({{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    PaintableQuad q(mesh.get(), &f.material, 5);
    // The collider's mesh is made from this quad after its first set is changed, so the hit
    // carries the same coordinates the canvas is drawn with.
    q.go->AddComponent<rt::MeshCollider>()->set_sharedMesh(rt::PhysicsMeshFrom(*mesh));
    f.world.Step(2);
    rt::RaycastHit hit;
    ASSERT_TRUE(rt::Physics::Raycast(rt::Vec3{0.5f, 0.5f, 0}, rt::Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.textureCoord2.x, 0.75f, 0.01f);
    EXPECT_TRUE(q.canvas->Paint(&f.red, hit));
    EXPECT_EQ(PixelAt(*q.paint(), 0.75f, 0.75f), (rt::Color32{255, 0, 0, 255}));
    // The mirrored first set would turn 0.75 into 1 - 0.75 = 0.25, so paint placed by the wrong
    // set would show here.
    EXPECT_EQ(PixelAt(*q.paint(), 0.25f, 0.25f), (rt::Color32{255, 255, 255, 255}));
}

// The setup is spelled out instead of using Fixture, whose constructor calls
// InstallPaintMaterials: here a canvas has to start the load itself.
TEST(DynamicCanvas, NothingIsPaintedBeforeThePaintMaterialsArriveAndACanvasGoneMidLoadStopsNothing) {
    rt::testing::World world;
    auto quad = MakeQuad();
    auto white = Solid(16, {1, 1, 1, 1});
    auto dab = Solid(4, {1, 1, 1, 1});
    rt::Material material{"Standard"};
    material.set_name("Rice");
    material.SetTexture("_MainTex", white.get());
    MakeMainCamera();
    PaintBrush brush(dab.get(), 0.5f, rt::Color{0, 0, 1, 1});
    PaintableQuad first(quad.get(), &material, 5);
    world.Step(1);  // the first canvas asks for the materials, then goes before they arrive
    ASSERT_TRUE(PaintResources::Instance()->isLoadingPaintMaterials());
    EXPECT_FALSE(first.canvas->Paint(&brush, {0, 0, 5})) << "no paint material yet";
    rt::Destroy(first.go);
    PaintableQuad second(quad.get(), &material, 5);
    world.Step(3);
    ASSERT_NE(PaintResources::Instance()->paintMaterial(), nullptr) << "loaded all the same";
    EXPECT_TRUE(second.canvas->Paint(&brush, {0, 0, 5}));
    EXPECT_EQ(PixelAt(*second.paint(), 0.5f, 0.5f), (rt::Color32{0, 0, 255, 255}));
}

TEST(DynamicCanvas, AMaterialWithoutAMainTextureIsPaintedOnABlankOne) {
    Fixture f;
    rt::Material bare{"Standard"};
    bare.set_name("Bare");
    PaintableQuad q(f.quad.get(), &bare, 5);
    f.world.Step(2);
    ASSERT_NE(q.paint(), nullptr);
    // With no main texture to start from, the canvas falls back to a 256 by 256 one.
    EXPECT_EQ(q.paint()->width(), 256);
    EXPECT_EQ(q.paint()->height(), 256);
    EXPECT_TRUE(q.canvas->Paint(&f.red, {0, 0, 5}));
    EXPECT_EQ(PixelAt(*q.paint(), 0.5f, 0.5f).r, 255);
}

TEST(DynamicCanvas, SharedTexturesLiveWhileACanvasHoldsThem) {
    Fixture f;
    auto& shared = PaintResources::Instance()->sharedRenderTextures();
    auto a = std::make_unique<PaintableQuad>(f.quad.get(), &f.material, 5, true);
    // The second quad stands at another depth, so the point painted at z = 5 lies on the first
    // alone.
    auto b = std::make_unique<PaintableQuad>(f.quad.get(), &f.material, 6, true);
    f.world.Step(2);
    ASSERT_EQ(shared.count("Tuna"), 1u);
    EXPECT_EQ(shared.at("Tuna").ReferenceCount(), 2);
    EXPECT_EQ(a->paint(), b->paint()) << "one texture for one material name";
    EXPECT_TRUE(a->canvas->Paint(&f.red, {0, 0, 5}));
    // Green is the telling channel: red paint on white takes it from 255 to 0, while red stays 255
    // either way.
    EXPECT_EQ(PixelAt(*b->paint(), 0.5f, 0.5f).g, 0) << "what one paints, the other shows";
    a->canvas->ResetPaint();
    EXPECT_EQ(shared.at("Tuna").ReferenceCount(), 2) << "a holder counts once however often it asks";
    rt::Destroy(a->go);
    f.world.Step(1);
    // Asserted, not expected, so that the test stops before at() is asked for a missing key.
    ASSERT_EQ(shared.count("Tuna"), 1u);
    EXPECT_EQ(shared.at("Tuna").ReferenceCount(), 1);
    rt::Destroy(b->go);
    f.world.Step(1);
    EXPECT_EQ(shared.count("Tuna"), 0u) << "the last holder released it";
}

TEST(DynamicCanvas, FarCanvasesWaitUntilTheyComeWithinReach) {
    Fixture f;
    // The distances 61 and 59 stand on either side of the reach, with the camera looking along z.
    PaintableQuad q(f.quad.get(), &f.material, 61);
    int initialized = 0;
    // Registered before the first step, so a call made too early, while the canvas is still
    // pending, would be counted too.
    q.canvas->OnInitializedAfter([&](DynamicCanvas*) { ++initialized; });
    f.world.Step(3);
    EXPECT_EQ(q.paint(), nullptr);
    EXPECT_TRUE(q.canvas->IsPendingOfPaintableByDistace());
    q.go->transform()->set_position({0, 0, 59});
    f.world.Step(70);  // checked once a second
    EXPECT_NE(q.paint(), nullptr);
    EXPECT_FALSE(q.canvas->IsPendingOfPaintableByDistace());
    EXPECT_EQ(initialized, 1);
}

TEST(DynamicCanvas, PaintIsLostAfterLeavingTheViewAndTheInitialTextureComesBack) {
    Fixture f;
    PaintableQuad q(f.quad.get(), &f.material, 5);
    f.world.Step(2);
    ASSERT_TRUE(q.canvas->Paint(&f.red, {0, 0, 5}));
    q.go->transform()->set_position({0, 0, -20});  // behind the camera
    f.world.Step(2);
    EXPECT_EQ(q.paint(), nullptr);
    // The material gets back the very texture it began with, compared by pointer, not a copy of
    // it.
    EXPECT_EQ(q.material()->GetTexture("_MainTex"), f.white.get());
    q.go->transform()->set_position({0, 0, 5});
    f.world.Step(2);
    ASSERT_NE(q.paint(), nullptr);
    // The new paint texture starts from the white one; the red painted before does not return.
    EXPECT_EQ(PixelAt(*q.paint(), 0.5f, 0.5f), (rt::Color32{255, 255, 255, 255}));
}

TEST(DynamicCanvas, ResetPaintStartsAgainFromTheInitialTextureEvenWhenItIsNeverRestored) {
    Fixture f;
    PaintableQuad q(f.quad.get(), &f.material, 5, false, /*resetOnInvisible=*/false);
    f.world.Step(2);
    ASSERT_TRUE(q.canvas->Paint(&f.red, {0, 0, 5}));
    q.canvas->ResetPaint();
    ASSERT_NE(q.paint(), nullptr);
    EXPECT_EQ(PixelAt(*q.paint(), 0.5f, 0.5f), (rt::Color32{255, 255, 255, 255}));
}

// A visible quad whose material has a black height map, painted with height paint on.
struct HeightFixture {
    Fixture f;
    std::unique_ptr<rt::Texture2D> heightMap = Solid(16, {0, 0, 0, 1});
    std::unique_ptr<rt::Texture2D> bump = Solid(4, {0.5f, 0.5f, 0.5f, 1});
    PaintableQuad quad;

    // The comma expression puts the height map on the material before the quad is built from it.
    // It relies on member order: f and heightMap must be declared before quad.
    HeightFixture() : quad((f.material.SetTexture("_ParallaxMap", heightMap.get()), f.quad.get()), &f.material, 5) {
        // Switched on before the first steps, because the canvas makes its paint textures during
        // them.
        quad.canvas->paintSet[0].useHeightPaint = true;
        f.world.Step(2);
    }
};

TEST(DynamicCanvas, HeightBlendingSwitchesLeaveOneKeywordOnThePass) {
    HeightFixture h;
    Fixture& f = h.f;
    PaintableQuad& q = h.quad;
    rt::Texture2D* bump = h.bump.get();
    PaintBrush b(f.dab.get(), 0.5f, rt::Color{1, 1, 1, 1}, nullptr, 0, bump, 1.0f, PaintBrush::ColorBlendType::UseColor,
                 PaintBrush::NormalBlendType::UseBrush, PaintBrush::HeightBlendType::Add);
    ASSERT_TRUE(q.canvas->PaintUVDirect(&b, {0.5f, 0.5f}));
    b.SetHeightBlending(PaintBrush::HeightBlendType::Max);
    ASSERT_TRUE(q.canvas->PaintUVDirect(&b, {0.5f, 0.5f}));
    rt::Material* pass = PaintResources::Instance()->paintHeightMaterial();
    // The whole list is compared, so an Add keyword left over from the first paint would fail
    // here. Both paints go through this one material, which keeps its keywords between them.
    EXPECT_EQ(pass->shaderKeywords(), std::vector<std::string>{"TEXTURE_PAINT_HEIGHT_BLEND_MAX"});
    rt::RenderTexture* painted = q.canvas->GetPaintHeightTexture("Tuna");
    ASSERT_NE(painted, nullptr);
    // Add gives 0 + 0.5 * 1 = 0.5, about 128 of 255; Max of 0.5 and 0.5 leaves it there. A second
    // Add would have reached 255.
    EXPECT_NEAR(PixelAt(*painted, 0.5f, 0.5f).r, 128, 1) << "added once, then the maximum keeps it";
}

TEST(DynamicCanvas, ABrushWithoutItsTextureSkipsOnlyThatPass) {
    HeightFixture h;
    PaintableQuad& q = h.quad;
    rt::Texture2D* bump = h.bump.get();
    PaintBrush noDab(nullptr, 0.5f, rt::Color{1, 0, 0, 1});
    noDab.SetBrushHeightTexture(bump);
    noDab.SetHeightBlend(1);
    noDab.SetHeightBlending(PaintBrush::HeightBlendType::Add);
    // True although the colour pass is skipped, since the height pass still paints.
    EXPECT_TRUE(q.canvas->PaintUVDirect(&noDab, {0.5f, 0.5f}));
    EXPECT_EQ(PixelAt(*q.paint(), 0.5f, 0.5f), (rt::Color32{255, 255, 255, 255})) << "no colour without a dab";
    EXPECT_GT(PixelAt(*q.canvas->GetPaintHeightTexture("Tuna"), 0.5f, 0.5f).r, 100) << "the height map still takes it";
}

TEST(DynamicCanvas, BadSetupsAreRefusedWithAReason) {
    Fixture f;
    auto noSecondSet = MakeQuad();
    noSecondSet->set_uv2({});
    PaintableQuad q(noSecondSet.get(), &f.material, 5);
    // Cleared before the first step, so the canvas finds no set for its one material when it
    // starts up.
    q.canvas->paintSet.clear();  // fewer sets than materials
    f.world.Step(2);
    EXPECT_TRUE(f.world.log().Contains("paint sets"));
    EXPECT_FALSE(q.canvas->Paint(&f.red, {0, 0, 5}));

    PaintableQuad plain(f.quad.get(), &f.material, 7);
    // This canvas is set up while the camera still exists; the camera is taken away only
    // afterwards.
    f.world.Step(2);
    rt::Destroy(f.camera->gameObject());
    f.world.Step(1);
    EXPECT_FALSE(plain.canvas->Paint(&f.red, {0, 0, 7})) << "no camera to paint through";
    EXPECT_EQ(plain.canvas->GetPaintMainTexture("Nothing"), nullptr);
    plain.canvas->SetPaintMainTexture("Nothing", nullptr);
    // The message says that setting the texture failed because the material was not found. The
    // getter answers the same unknown name with null.
    EXPECT_TRUE(f.world.log().Contains("テクスチャのSetに失敗しました。マテリアルの検索に失敗しました。"));
}

TEST(DynamicCanvas, ATextureHandedInStaysTheCallersAndTheCanvasOwnIsReleased) {
    Fixture f;
    PaintableQuad q(f.quad.get(), &f.material, 5);
    f.world.Step(2);
    rt::RenderTexture mine(32, 32, 0);
    // Created up front, so that IsCreated() turning false later could only mean that something
    // released it.
    mine.Create();
    q.canvas->SetPaintMainTexture("Tuna", &mine);
    EXPECT_EQ(q.paint(), &mine);
    EXPECT_EQ(q.material()->GetTexture("_MainTex"), &mine);
    EXPECT_TRUE(q.canvas->Paint(&f.red, {0, 0, 5}));
    q.go->transform()->set_position({0, 0, -20});
    f.world.Step(2);
    EXPECT_TRUE(mine.IsCreated()) << "going out of view never releases a caller's texture";
    // The canvas goes while the texture is still alive: mine is declared after q, so it would
    // otherwise be destroyed first at the end of the scope.
    rt::Destroy(q.go);
    f.world.Step(1);
    EXPECT_TRUE(mine.IsCreated());
}
