/*
 * Draws small scenes through an offscreen OpenGL context and checks single pixels of the outcome,
 * read back from a RenderTexture or from the screen. Each test makes its World first, then puts
 * the GL back end in with UseOffscreenGL, and only then builds objects and renders. A picture
 * comes either from world.Step(), which runs a frame, or from Camera::Render(), which redraws at
 * once so that one changed setting can be compared with the picture before it. Meshes, materials
 * and textures are locals handed over by pointer, so they have to outlive the last render that
 * uses them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GLBackend.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Texture2D.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "tests/runtime/render/RenderTestSupport.h"
#include "tests/support/World.h"

namespace rt {
namespace {

// One real picture through OpenGL in SDL's offscreen driver; skipped where no context can be made.
TEST(GLBackend, RendersACameraIntoATextureAndReadsItBack) {
    testing::World world;
    if (!rendertest::UseOffscreenGL(64, 64)) GTEST_SKIP() << "no OpenGL context on this machine";
    auto& rs = RenderSystem::Get();

    // A unit box in spite of the variable's name; the camera sees its near face, and that face
    // shows the whole two-texel texture.
    auto quad = Primitives::Box({1, 1, 1});
    Texture2D stripes(2, 1);
    // Point filtering keeps the two texels from mixing across the face, so exact colours can be
    // expected on both sides of the middle.
    stripes.set_filterMode(FilterMode::Point);
    stripes.SetPixel(0, 0, {1, 1, 0, 1});
    stripes.SetPixel(1, 0, {0, 1, 1, 1});
    stripes.Apply();
    Material unlit("Unlit/Texture");
    unlit.set_mainTexture(&stripes);
    // The tint multiplies the texel: yellow (1, 1, 0) becomes (1, 0.5, 0), read back as 255, 128,
    // 0, and cyan (0, 1, 1) becomes (0, 0.5, 1), read back as 0, 128, 255. Columns 13 and 18 of
    // the 32 lie on either side of the middle.
    unlit.set_color({1, 0.5f, 1, 1});
    auto* box = GameObject::Create("Box");
    box->transform()->set_position({0, 0, 3});
    box->AddComponent<MeshFilter>()->set_sharedMesh(quad.get());
    box->AddComponent<MeshRenderer>()->set_sharedMaterial(&unlit);

    RenderTexture target(32, 32);
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    cam->targetTexture = &target;

    world.Step();
    ASSERT_TRUE(target.IsCreated());
    EXPECT_EQ(target.Texel(0, 0), (Color32{0, 0, 255, 255})) << "the corner is background";
    // The box's near face: the left half of the picture shows the yellow texel, tinted.
    EXPECT_EQ(target.Texel(13, 16), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(target.Texel(18, 16), (Color32{0, 128, 255, 255}));

    // A changed texture is uploaded again.
    stripes.SetPixel(0, 0, {0, 0, 0, 1});
    stripes.Apply();
    // Rendering directly leaves the rest of the scene as it was, so only the new texel can change
    // the picture. Black stays black under any tint.
    cam->Render();
    EXPECT_EQ(target.Texel(13, 16), (Color32{0, 0, 0, 255}));

    // A lit material is darker facing away from the light than towards it.
    Material lit("Standard");
    box->GetComponent<MeshRenderer>()->set_sharedMaterial(&lit);
    // Without ambient light the sun is the only source, so a face turned away from it has to come
    // out almost black.
    rs.ambientLight = Color::Black();
    auto* sun = GameObject::Create("Sun");
    sun->transform()->set_forward({0, 0, -1});  // shining towards the camera: on the box's back
    sun->AddComponent<Light>();
    cam->Render();
    // Kept in a local because the next Render() overwrites the target.
    int dark = target.Texel(16, 16).r;
    sun->transform()->set_forward({0, 0, 1});  // from behind the camera onto the near face
    cam->Render();
    EXPECT_LT(dark, 10);
    EXPECT_GT(target.Texel(16, 16).r, 200);

    // The screen: nothing drew to it but its clear.
    cam->targetTexture = nullptr;
    world.Step();
    auto screen = rs.ReadScreen();
    ASSERT_EQ(screen.size(), 64u * 64u);
    EXPECT_EQ(screen[0], (Color32{0, 0, 255, 255}));
}

// A normal map turns a lit surface's shading texel by texel: a flat one changes nothing, one
// tilted away from the light darkens it, with no tangents in the mesh.
TEST(GLBackend, ANormalMapShadesALitSurface) {
    testing::World world;
    if (!rendertest::UseOffscreenGL(32, 32)) GTEST_SKIP() << "no OpenGL context on this machine";
    auto& rs = RenderSystem::Get();
    rs.ambientLight = Color::Black();
    auto quad = Primitives::Box({1, 1, 1});
    Material lit("Standard");
    lit.SetFloat("_Glossiness", 0);
    auto* box = GameObject::Create("Box");
    box->transform()->set_position({0, 0, 3});
    box->AddComponent<MeshFilter>()->set_sharedMesh(quad.get());
    box->AddComponent<MeshRenderer>()->set_sharedMaterial(&lit);
    auto* sun = GameObject::Create("Sun");
    sun->transform()->set_forward(glm::normalize(Vec3(0, 0, 1)));  // straight onto the near face
    sun->AddComponent<Light>();
    RenderTexture target(32, 32);
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->targetTexture = &target;
    // Redraws with the given normal map, or with none for null, and returns the red value at the
    // middle of the box's face. The const_cast is there because SetTexture takes a non-const
    // pointer.
    auto shade = [&](const Texture2D* bump) {
        lit.SetTexture("_BumpMap", const_cast<Texture2D*>(bump));
        cam->Render();
        return static_cast<int>(target.Texel(16, 16).r);
    };
    // Every texel gets the same colour, so the normal read doesn't depend on where on the face or
    // with what filtering the map is sampled.
    auto map = [](Color c) {
        auto t = std::make_unique<Texture2D>(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t->SetPixel(x, y, c);
        t->Apply();
        return t;
    };
    world.Step();
    const int plain = shade(nullptr);
    // A channel c stands for the component 2c - 1, so (0.5, 0.5, 1) is the normal (0, 0, 1),
    // straight out of the surface. The tolerance of 3 below leaves room for rounding.
    auto flat = map({0.5f, 0.5f, 1, 1});
    // Decodes to (0.9, 0, 0.4), whose cosine to a light shining straight on is about 0.4, against
    // 1 for the flat map.
    auto tilted = map({0.95f, 0.5f, 0.7f, 1});  // leaning well over along the surface's u
    EXPECT_GT(plain, 200);
    EXPECT_NEAR(shade(flat.get()), plain, 3) << "a flat map is the surface's own normal";
    EXPECT_LT(shade(tilted.get()), plain - 40) << "a tilted normal turns away from the light";
    // The maps are destroyed before the material, being declared after it, so the material must
    // let go of them first.
    lit.SetTexture("_BumpMap", nullptr);
}

// Two half-transparent boxes overlap at the centre of the picture, and the blended colour tells
// which was drawn last. The last one keeps half its colour, 0.5 * 255 or about 128, while the
// earlier one is halved a second time to about 64.
TEST(GLBackend, BlendsTransparentDrawsFarToNearUnlessTheSortingOrderSays) {
    testing::World world;
    if (!rendertest::UseOffscreenGL(32, 32)) GTEST_SKIP() << "no OpenGL context on this machine";
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    RenderTexture target(32, 32);
    cam->targetTexture = &target;

    auto box = Primitives::Box({2, 2, 0.1f});
    Material red("Unlit/Transparent"), green("Unlit/Transparent");
    red.set_color({1, 0, 0, 0.5f});
    green.set_color({0, 1, 0, 0.5f});
    // Returns the renderer so that the test can change its sorting order later; both boxes share
    // one mesh.
    auto make = [&](const char* name, float z, Material* m) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position({0, 0, z});
        go->AddComponent<MeshFilter>()->set_sharedMesh(box.get());
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(m);
        return r;
    };
    // The near box is made first, so drawing in order of creation would put green on top and fail
    // the first check.
    make("Near", 3, &red);
    MeshRenderer* far = make("Far", 5, &green);

    cam->Render();
    Color32 c = target.Texel(16, 16);
    EXPECT_EQ(c.r, 128) << "the near red went over the far green";
    EXPECT_NEAR(c.g, 64, 1);
    far->sortingOrder = 1;
    cam->Render();
    c = target.Texel(16, 16);
    EXPECT_EQ(c.g, 128) << "a higher sorting order draws later";
    EXPECT_NEAR(c.r, 64, 1);
}

TEST(GLBackend, DrawsTheInterfaceOverTheCameras) {
    testing::World world;
    if (!rendertest::UseOffscreenGL(100, 50)) GTEST_SKIP() << "no OpenGL context on this machine";
    auto& rs = RenderSystem::Get();
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvas->transform(), false);
    auto* rect = panel->AddComponent<RectTransform>();
    // With anchors and pivot at the bottom-left corner, the position is that of the panel's own
    // corner: it covers x from 10 to 30 and y from 5 to 15. Of the points read below, (15, 8) is
    // inside, (5, 8) is just left of it and (50, 40) is well clear.
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({0, 0});
    rect->set_pivot({0, 0});
    rect->set_sizeDelta({20, 10});
    rect->set_anchoredPosition({10, 5});
    panel->AddComponent<Image>()->color = {1, 0, 0, 0.5f};

    world.Step();
    auto screen = rs.ReadScreen();
    ASSERT_EQ(screen.size(), 100u * 50u);
    // The screen comes as rows of 100 pixels starting at the bottom, so (15, 8) is element 815.
    auto at = [&](int x, int y) { return screen[static_cast<size_t>(y) * 100 + x]; };
    EXPECT_EQ(at(15, 8).r, 128) << "half-transparent red over black, bottom-left origin";
    EXPECT_EQ(at(15, 8).g, 0);
    EXPECT_EQ(at(50, 40), (Color32{0, 0, 0, 255})) << "outside the panel";
    EXPECT_EQ(at(5, 8), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace rt
