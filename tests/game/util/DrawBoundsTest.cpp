/*
 * Checks the translucent box that DrawBounds lays over an object, by looking at the draw items a
 * camera receives instead of at pixels. A recording back end replaces the real one and copies each
 * camera pass into a vector owned by the test. Each case picks a bounds source, steps one frame,
 * finds the overlay by its material name and compares its far corner.
 */
#include <gtest/gtest.h>

#include "game/util/DrawBounds.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RenderSystem.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// A back end that keeps what each camera was asked to draw.
class RecordingBackend : public rt::RenderBackend {
public:
    std::vector<rt::CameraPass>* passes;
    explicit RecordingBackend(std::vector<rt::CameraPass>* p) : passes(p) {}
    const char* name() const override { return "recording"; }
    bool draws() const override { return true; }
    // Emptying the list here means that it holds the passes of the latest frame only, so one
    // camera gives exactly one pass.
    void BeginFrame(int, int) override { passes->clear(); }
    void RenderCamera(const rt::CameraPass& pass) override { passes->push_back(pass); }
    void DrawUI(const rt::UIDrawList&, int, int) override {}
    // The cast comes before the multiplication so that the product is computed as size_t and not
    // as int.
    std::vector<rt::Color32> ReadScreen(int w, int h) override { return std::vector<rt::Color32>(size_t(w) * h); }
};

TEST(DrawBounds, DrawsARedHalfTransparentBoxOverTheChosenBounds) {
    rt::testing::World world;
    std::vector<rt::CameraPass> passes;
    rt::RenderSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&passes));
    rt::GameObject::Create("Camera")->AddComponent<rt::Camera>();

    auto mesh = rt::Primitives::Box({2, 1, 1});
    auto* go = rt::GameObject::Create("Dish");
    go->transform()->set_position({0, 0, 5});
    go->AddComponent<rt::MeshFilter>()->set_sharedMesh(mesh.get());
    rt::Material plain("Standard");
    go->AddComponent<rt::MeshRenderer>()->set_sharedMaterial(&plain);
    auto* collider = go->AddComponent<rt::BoxCollider>();
    // The collider differs from the mesh in x and y, so a box taken from the wrong source fails
    // the comparison.
    collider->set_size({1, 3, 1});
    auto* aid = go->AddComponent<DrawBounds>();

    struct Case { const char* what; DrawBounds::BoundsType type; rt::Vec3 size; };
    const Case cases[] = {
        {"renderer", DrawBounds::BoundsType::Renderer, {2, 1, 1}},
        {"mesh", DrawBounds::BoundsType::Mesh, {2, 1, 1}},
        {"collider", DrawBounds::BoundsType::Collider, {1, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        aid->boundsType = c.type;
        world.Step();
        ASSERT_EQ(passes.size(), 1u);
        const rt::DrawItem* overlay = nullptr;
        for (const auto& item : passes[0].items)
            if (item.material && item.material->name() == "DrawBounds") overlay = &item;
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->material->color(), (rt::Color{1, 0, 0, 0.5f}));
        EXPECT_GE(overlay->queue, 3000);  // drawn over the opaque scene
        // Takes the largest corner of the overlay's mesh into world space. The object sits at z =
        // 5, so the collider case of size (1, 3, 1) should give (0.5, 1.5, 5.5), and the mesh case
        // of size (2, 1, 1) should give (1, 0.5, 5.5).
        rt::Vec4 corner = overlay->model * rt::Vec4(overlay->mesh->bounds().max(), 1);
        EXPECT_NEAR(corner.x, c.size.x / 2, 1e-4f);
        EXPECT_NEAR(corner.y, c.size.y / 2, 1e-4f);
        EXPECT_NEAR(corner.z, 5 + c.size.z / 2, 1e-4f);
    }

    // Once disabled nothing is drawn; the queue never outlives a frame.
    aid->boundsType = DrawBounds::BoundsType::Mesh;
    aid->set_enabled(false);
    world.Step();
    for (const auto& item : passes[0].items) EXPECT_NE(item.material->name(), "DrawBounds");
    EXPECT_EQ(rt::RenderSystem::Get().queuedDrawCount(), 0u);
}

}  // namespace
}  // namespace sushi
