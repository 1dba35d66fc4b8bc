/*
 * Resizes the screen under a camera that carries KeepHorizontalView and checks the field of view
 * after each size. Narrow screens are compared by visible width, the others by the authored angle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/kitchen/base/KeepHorizontalView.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Math.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderSystem.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

float HalfWidthTan(const rt::Camera& c) { return std::tan(glm::radians(c.fieldOfView) * 0.5f) * c.aspect(); }

// Narrower screens see as wide as the 16:9 layout; wider ones keep the authored view; a resize
// back does not leave the widened view behind.
TEST(KeepHorizontalView, NarrowScreensKeepTheWidthAndWideOnesTheAuthoredView) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("Camera");
    auto* camera = go->AddComponent<rt::Camera>();
    camera->fieldOfView = 40;
    go->AddComponent<KeepHorizontalView>();
    // For 40 degrees this is tan(20°) * 16/9, about 0.647. At 1024x768 the aspect is 4/3, so the
    // half-height tangent must grow to about 0.485, a field of view near 51.8 degrees.
    const float wide = std::tan(glm::radians(40.0f) * 0.5f) * 16.0f / 9.0f;
    const struct {
        int w, h;
        bool widened;
    } screens[] = {{1024, 768, true}, {960, 720, true}, {1280, 720, false}, {1680, 720, false}, {1024, 576, false}, {1080, 1920, true}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        rt::RenderSystem::Get().SetScreenSize(s.w, s.h);
        world.Step(1);
        if (s.widened) {
            EXPECT_NEAR(HalfWidthTan(*camera), wide, 1e-4f);
        } else {
            EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-4f);
        }
    }
    // The render system is reached through a global accessor, so the size is put back.
    rt::RenderSystem::Get().SetScreenSize(1280, 720);
}

}  // namespace
}  // namespace sushi
