/*
 * Checks the quad a SpriteRenderer builds from its sprite, first as data and then as pixels.
 * Sprites are cut from one small two-coloured picture by a SpriteAtlas, so texture coordinates,
 * size and pivot can be worked out by hand. The first test needs no OpenGL, while the second
 * renders the sprite from the front and from behind.
 */
#include <gtest/gtest.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/SpriteAtlas.h"
#include "tests/runtime/render/RenderTestSupport.h"
#include "tests/support/World.h"

namespace rt {
namespace {

// A 4x2 picture: its left half red, its right half blue.
std::shared_ptr<PixelTexture> TwoColours() {
    auto t = std::make_shared<PixelTexture>(4, 2);
    auto& px = t->mutable_pixels();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Each pixel takes four bytes in the order red, green, blue, alpha, with rows of four
            // pixels: pixel (2, 1) starts at byte 24.
            uint8_t* p = &px[static_cast<size_t>(y * 4 + x) * 4];
            p[0] = x < 2 ? 255 : 0, p[1] = 0, p[2] = x < 2 ? 0 : 255, p[3] = 255;
        }
    return t;
}

TEST(SpriteRenderer, DrawsTheSpritesRectangleAtItsSizeAndPivot) {
    testing::World world;
    auto texture = TwoColours();
    SpriteAtlas atlas;
    // The rectangle is x, y, width and height in pixels, and the pivot is a fraction of it: 0.5,
    // 0.5 is the middle and 0, 0 the bottom-left corner.
    atlas.Add("red", texture, {0, 0, 2, 2}, {0.5f, 0.5f});
    atlas.Add("blue", texture, {2, 0, 2, 2}, {0, 0});
    auto* r = GameObject::Create("Icon")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->DrawnMesh(), nullptr) << "no sprite, nothing drawn";

    r->set_sprite(atlas.GetSprite("red"));
    const Mesh* quad = r->DrawnMesh();
    ASSERT_NE(quad, nullptr);
    const Bounds b = quad->bounds();
    EXPECT_NEAR(b.center.x, 0, 1e-6f);
    // Two pixels at 100 a unit are 0.02 wide, and the extent is half of that.
    EXPECT_NEAR(b.extents.x, 0.01f, 1e-6f) << "2 pixels at 100 a unit";
    // Vertex 1 is on the quad's right edge, at pixel 2 of 4.
    EXPECT_NEAR(quad->uv()[1].x, 0.5f, 1e-6f) << "the left half of the picture";

    r->set_sprite(atlas.GetSprite("blue"));
    // The mesh is asked for again after the sprite changes, as the earlier pointer need not be the
    // current quad.
    quad = r->DrawnMesh();
    // With the pivot on its left edge the quad runs from 0 to 0.02, so its centre is at 0.01.
    EXPECT_NEAR(quad->bounds().center.x, 0.01f, 1e-6f) << "pivot at the bottom-left corner";
    EXPECT_NEAR(quad->uv()[0].x, 0.5f, 1e-6f);
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_GE(r->sharedMaterial()->renderQueue(), 3000) << "drawn blended";

    // Sprites of one picture share one copy of it.
    auto* other = GameObject::Create("Other")->AddComponent<SpriteRenderer>();
    other->set_sprite(atlas.GetSprite("red"));
    // The pointers are compared, so two equal copies of the picture would fail.
    EXPECT_EQ(other->texture(), r->texture());
    EXPECT_EQ(r->texture()->Texel(0, 0), (Color32{255, 0, 0, 255}));

    r->set_sprite(nullptr);
    EXPECT_EQ(r->DrawnMesh(), nullptr);
}

TEST(SpriteRenderer, ShowsItsPictureInTheScene) {
    testing::World world;
    if (!rendertest::UseOffscreenGL(32, 32)) GTEST_SKIP() << "no OpenGL context on this machine";
    auto texture = TwoColours();
    SpriteAtlas atlas;
    atlas.Add("blue", texture, {2, 0, 2, 2});
    RenderTexture target(32, 32);
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    cam->targetTexture = &target;
    auto* icon = GameObject::Create("Icon");
    icon->transform()->set_position({0, 0, 1});
    icon->transform()->set_localScale({20, 20, 1});  // 0.4 units across, well inside the view
    icon->AddComponent<SpriteRenderer>()->set_sprite(atlas.GetSprite("blue"));
    world.Step();
    const Color32 centre = target.Texel(16, 16), corner = target.Texel(1, 1);
    EXPECT_GT(centre.b, 200);
    EXPECT_LT(centre.r, 30);
    EXPECT_LT(corner.b, 30) << "only the quad is drawn";

    // Seen from behind it still shows (a balloon may turn).
    icon->transform()->set_localEulerAngles({0, 180, 0});
    cam->Render();
    EXPECT_GT(target.Texel(16, 16).b, 200);
}

}  // namespace
}  // namespace rt
