/*
 * Checks how a camera converts between world, viewport and screen space, which camera counts as
 * the main one, in what order cameras draw, and what size the interface is laid out for. Each test
 * builds a world first, then sets the screen size where pixel positions matter and adds cameras
 * with MakeCamera. The drawing test steps the world and reads pixels back from the screen and from
 * a render texture. The last test reverses the order and sets the default screen size before the
 * world exists, because the new world has to pick it up.
 */
#include <gtest/gtest.h>

#include <utility>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/NullBackend.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Texture2D.h"
#include "runtime/ui/Canvas.h"
#include "tests/runtime/render/RenderTestSupport.h"
#include "tests/support/World.h"

namespace rt {
namespace {

using rendertest::ExpectNear;

Camera* MakeCamera(const Vec3& pos, const Vec3& euler) {
    auto* go = GameObject::Create("Camera");
    go->transform()->set_position(pos);
    go->transform()->set_eulerAngles(euler);
    return go->AddComponent<Camera>();
}

TEST(Camera, ScreenAndWorldRoundTrip) {
    testing::World world;
    RenderSystem::Get().SetScreenSize(1280, 720);
    struct Case { const char* what; bool ortho; Vec4 rect; Vec3 euler; };
    const Case cases[] = {
        {"perspective, full screen", false, {0, 0, 1, 1}, {20, 30, 0}},
        {"perspective, right half", false, {0.5f, 0, 0.5f, 1}, {0, -45, 10}},
        {"orthographic", true, {0, 0, 1, 1}, {90, 0, 0}},
        {"orthographic, lower quarter", true, {0.25f, 0, 0.5f, 0.5f}, {30, 0, 0}},
    };
    const Vec3 points[] = {{0, 0, 5}, {1.5f, -0.5f, 8}, {-2, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera({0.5f, 2, -1}, c.euler);
        cam->orthographic = c.ortho;
        cam->rect = c.rect;
        for (const Vec3& local : points) {
            // The points are given in camera space, so their z is the expected depth whatever the
            // rotation: {0, 0, 5} must come back with s.z = 5. This Vec3 hides the testing world
            // of the same name for the rest of the loop body.
            Vec3 world = cam->transform()->TransformPoint(local);
            Vec3 s = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(s.z, local.z, 1e-3f) << "z is the distance in front of the camera";
            ExpectNear(cam->ScreenToWorldPoint(s), world);
            Vec3 v = cam->WorldToViewportPoint(world);
            ExpectNear(cam->ViewportToWorldPoint(v), world);
        }
    }
}

TEST(Camera, ScreenOriginIsBottomLeftAndPlusZIsForward) {
    testing::World world;
    RenderSystem::Get().SetScreenSize(800, 600);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {400, 300, 10});
    Vec3 upRight = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 400);
    EXPECT_GT(upRight.y, 300) << "world up is screen up";
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0) << "behind the camera";

    cam->orthographic = true;
    // The size is half the view height, so 3 units span the 300 pixels from centre to top, or 100
    // pixels a unit. A point at y = 3 lands on 300 + 300 = 600, and one at x = -4 on 400 - 400 =
    // 0.
    cam->orthographicSize = 3;
    ExpectNear(cam->WorldToScreenPoint({0, 3, 5}), {400, 600, 5});
    ExpectNear(cam->WorldToScreenPoint({-4, 0, 5}), {0, 300, 5});
}

TEST(Camera, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    testing::World world;
    RenderSystem::Get().SetScreenSize(1280, 720);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = MakeCamera({1, 3, -6}, {25, -10, 0});
        cam->orthographic = ortho;
        // This is the middle of the 1280 by 720 screen, where the ray must run straight along the
        // camera's forward axis in both projections.
        Ray centre = cam->ScreenPointToRay({640, 360, 0});
        ExpectNear(centre.direction, cam->transform()->forward());
        ExpectNear(centre.origin, cam->transform()->position() + cam->transform()->forward() * cam->nearClipPlane);

        Vec3 target = cam->transform()->TransformPoint({1.2f, -0.7f, 9});
        Ray r = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        // Measured from the ray's origin, not the camera's position: in orthographic mode the rays
        // are parallel and start at different points, so a direction taken from the camera would
        // be wrong.
        Vec3 toTarget = target - r.origin;
        ExpectNear(glm::normalize(toTarget), r.direction);
        if (ortho) ExpectNear(r.direction, cam->transform()->forward());
    }
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    testing::World world;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({}, {});
    Camera* main = MakeCamera({}, {});
    main->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), main);
    // The untagged camera is still enabled here, so the null result shows that main does not fall
    // back to it.
    main->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST(Camera, CamerasDrawInDepthOrderIntoTheirTargets) {
    testing::World world;
    RenderSystem::Get().SetScreenSize(64, 32);
    RenderTexture photo(16, 16);
    // The camera with the greatest depth is created first, so creation order cannot pass for depth
    // order.
    Camera* late = MakeCamera({}, {});
    late->depth = 5;
    late->clearFlags = CameraClearFlags::SolidColor;
    late->backgroundColor = {0, 1, 0, 1};
    Camera* early = MakeCamera({}, {});
    early->depth = -1;
    early->clearFlags = CameraClearFlags::SolidColor;
    early->backgroundColor = {1, 0, 0, 1};
    Camera* toTexture = MakeCamera({}, {});
    toTexture->targetTexture = &photo;
    toTexture->clearFlags = CameraClearFlags::SolidColor;
    toTexture->backgroundColor = {0, 0, 1, 1};
    // Half of 16 pixels is 8, so columns 0 to 7 are cleared to blue, while column 15, checked
    // below, stays untouched.
    toTexture->rect = {0, 0, 0.5f, 1};

    // toTexture keeps its default depth, which must lie between -1 and 5 for the first and last
    // entries to hold.
    auto order = Camera::allCameras();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), early);
    EXPECT_EQ(order.back(), late);

    world.Step();
    EXPECT_TRUE(photo.IsCreated());
    EXPECT_EQ(photo.Texel(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(photo.Texel(15, 0), (Color32{0, 0, 0, 0})) << "outside the viewport rect";
    auto screen = RenderSystem::Get().ReadScreen();
    ASSERT_EQ(screen.size(), 64u * 32u);
    EXPECT_EQ(screen[0], (Color32{0, 255, 0, 255})) << "the deepest camera draws last";

    // The photo is read back into a texture of its size.
    RenderTexture::set_active(&photo);
    Texture2D shot(16, 16);
    shot.ReadPixels({0, 0, 16, 16}, 0, 0);
    // The active target is shared state, and photo is local to this test, so the pointer is
    // cleared before photo goes away.
    RenderTexture::set_active(nullptr);
    EXPECT_EQ(shot.GetPixel(3, 3), (Color{0, 0, 1, 1}));

    // Render() draws on demand.
    toTexture->backgroundColor = {1, 1, 0, 1};
    toTexture->Render();
    EXPECT_EQ(photo.Texel(0, 0), (Color32{255, 255, 0, 255}));
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

// Headless, nothing else tells the interface how big the screen is: a screen other than the
// default must lay the interface out for itself, as a window of that size does.
TEST(RenderSystem, TheInterfaceIsLaidOutForTheScreenThatIsDrawn) {
    // The default size is static and outlasts each world, so the destructor puts it back for the
    // tests that run afterwards.
    struct Restore {
        ~Restore() { RenderSystem::SetDefaultScreenSize(1280, 720); }
    } restore;
    for (auto [w, h] : {std::pair{640, 480}, std::pair{2560, 1440}}) {
        SCOPED_TRACE(w);
        RenderSystem::SetDefaultScreenSize(w, h);
        testing::World world;
        EXPECT_EQ(RenderSystem::Get().screenWidth(), w);
        EXPECT_EQ(Canvas::screenSize(), Vec2(w, h));
    }
}

}  // namespace
}  // namespace rt
