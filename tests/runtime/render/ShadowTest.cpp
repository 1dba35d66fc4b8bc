#include <gtest/gtest.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RenderSystem.h"
#include "tests/runtime/render/RenderTestSupport.h"
#include "tests/support/World.h"

namespace rt {
namespace {

// A floor seen from above with a block floating over its middle, lit straight down.
struct ShadowScene {
    std::unique_ptr<Mesh> floorMesh = Primitives::Box({8, 0.1f, 8});
    std::unique_ptr<Mesh> blockMesh = Primitives::Box({1, 1, 1});
    Material floorMat{"Standard"}, blockMat{"Standard"};
    RenderTexture target{64, 64};
    Camera* cam = nullptr;
    Light* sun = nullptr;
    GameObject* block = nullptr;

    ShadowScene() {
        auto* floor = GameObject::Create("Floor");
        floor->transform()->set_position({0, -0.05f, 0});
        floor->AddComponent<MeshFilter>()->set_sharedMesh(floorMesh.get());
        floor->AddComponent<MeshRenderer>()->set_sharedMaterial(&floorMat);
        block = GameObject::Create("Block");
        block->transform()->set_position({0, 1.5f, 0});
        block->AddComponent<MeshFilter>()->set_sharedMesh(blockMesh.get());
        block->AddComponent<MeshRenderer>()->set_sharedMaterial(&blockMat);
        auto* c = GameObject::Create("Camera");
        c->transform()->set_position({0, 6, -0.01f});
        c->transform()->set_forward({0, -1, 0.002f});
        cam = c->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->targetTexture = &target;
        auto* s = GameObject::Create("Sun");
        s->transform()->set_forward({0.3f, -1, 0.2f});
        sun = s->AddComponent<Light>();
        RenderSystem::Get().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    }
    // The floor's brightness under the block's shadow and out in the open.
    std::pair<int, int> UnderAndOpen() {
        cam->Render();
        // The shadow falls away from the light: the sun leans towards +x and +z.
        int under = 255, open = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int v = target.Texel(x, y).r;
                under = std::min(under, v), open = std::max(open, v);
            }
        return {under, open};
    }
};

TEST(Shadows, ADirectionalLightCastsTheBlockOntoTheFloorOnlyWhenAskedTo) {
    testing::World world;
    if (!rendertest::UseOffscreenGL(64, 64)) GTEST_SKIP() << "no OpenGL context on this machine";
    ShadowScene s;
    world.Step();
    auto [underOff, openOff] = s.UnderAndOpen();
    struct Case {
        LightShadows kind;
        float strength;
    };
    for (const Case c : {Case{LightShadows::Hard, 1.0f}, Case{LightShadows::Soft, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        s.sun->shadows = c.kind;
        s.sun->shadowStrength = c.strength;
        auto [under, open] = s.UnderAndOpen();
        EXPECT_EQ(open, openOff) << "the open floor is lit as before";
        EXPECT_LT(under, openOff / 2) << "the block's shadow darkens the floor";
        EXPECT_LT(under, underOff - 40);
    }
    // Half strength leaves half the light in the shadow.
    s.sun->shadows = LightShadows::Hard;
    s.sun->shadowStrength = 0.5f;
    auto [half, open] = s.UnderAndOpen();
    s.sun->shadowStrength = 1.0f;
    auto [full, open2] = s.UnderAndOpen();
    EXPECT_GT(half, full + 20);
    EXPECT_EQ(open, open2);
    // No acne: with the block gone the floor is evenly lit with shadows on.
    s.block->SetActive(false);
    auto [bare, bareOpen] = s.UnderAndOpen();
    EXPECT_GE(bare, bareOpen - 3);
}

}  // namespace
}  // namespace rt
