#include <gtest/gtest.h>

#include <set>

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

// A back end that keeps what each camera was asked to draw.
class RecordingBackend : public RenderBackend {
public:
    std::vector<CameraPass>* passes;
    explicit RecordingBackend(std::vector<CameraPass>* p) : passes(p) {}
    const char* name() const override { return "recording"; }
    bool draws() const override { return true; }
    void BeginFrame(int, int) override { passes->clear(); }
    void RenderCamera(const CameraPass& pass) override { passes->push_back(pass); }
    void DrawUI(const UIDrawList&, int, int) override {}
    std::vector<Color32> ReadScreen(int w, int h) override { return std::vector<Color32>(size_t(w) * h); }
};

GameObject* Box(const char* name, Mesh* mesh, Material* material, Vec3 at, int layer) {
    auto* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(at);
    go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(material);
    return go;
}

Light* Sun(const char* name, int cullingMask, Vec3 forward = {0, 0, 1}) {
    auto* go = GameObject::Create(name);
    go->transform()->set_forward(forward);
    auto* l = go->AddComponent<Light>();
    l->cullingMask = cullingMask;
    return l;
}

// The ranges of the lights the pass gives the draw at that x.
std::set<float> LightRangesOf(const CameraPass& pass, float x) {
    for (const DrawItem& item : pass.items) {
        if (std::abs(item.model[3].x - x) > 1e-4f) continue;
        std::set<float> ranges;
        const LightSet& set = pass.lightSets.at(static_cast<size_t>(item.lightSet));
        for (int i = 0; i < set.count; ++i) ranges.insert(pass.lights.at(static_cast<size_t>(set.index[static_cast<size_t>(i)])).range);
        return ranges;
    }
    ADD_FAILURE() << "no draw at x " << x;
    return {};
}

// Each draw carries the lights whose mask takes its object's layer, at most four of them, the
// first ones found; lights left at every layer still reach everything.
TEST(LightMask, EachDrawGetsTheLightsOfItsLayer) {
    testing::World world;
    std::vector<CameraPass> passes;
    RenderSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&passes));
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto mesh = Primitives::Box({1, 1, 1});
    Material lit("Standard");
    Box("OnFive", mesh.get(), &lit, {-2, 0, 6}, 5);
    Box("OnNine", mesh.get(), &lit, {2, 0, 6}, 9);
    Box("OnDefault", mesh.get(), &lit, {0, 0, 6}, 0);

    // A light's range names it here.
    Sun("Five", 1 << 5)->range = 5;
    Sun("Nine", 1 << 9)->range = 9;
    Sun("Everything", -1)->range = 1;
    Sun("None", 0)->range = 100;
    world.Step();
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(LightRangesOf(passes[0], -2), (std::set<float>{5, 1}));
    EXPECT_EQ(LightRangesOf(passes[0], 2), (std::set<float>{9, 1}));
    EXPECT_EQ(LightRangesOf(passes[0], 0), (std::set<float>{1}));

    // Five more lights for layer 9: its draw keeps four, layer 5's is unchanged.
    for (int i = 0; i < 5; ++i) Sun("More", 1 << 9)->range = 20.0f + static_cast<float>(i);
    world.Step();
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(LightRangesOf(passes[0], 2), (std::set<float>{9, 1, 20, 21}));
    EXPECT_EQ(LightRangesOf(passes[0], -2), (std::set<float>{5, 1}));
}

// Two boxes on two layers under one sun masked to the first: only that one is lit.
TEST(LightMask, AMaskedLightShinesOnlyOnItsLayerInThePicture) {
    testing::World world;
    if (!rendertest::UseOffscreenGL(64, 64)) GTEST_SKIP() << "no OpenGL context on this machine";
    auto& rs = RenderSystem::Get();
    rs.ambientLight = Color::Black();
    auto mesh = Primitives::Box({1, 1, 1});
    Material lit("Standard");
    Box("Lit", mesh.get(), &lit, {-0.8f, 0, 4}, 5);
    Box("Dark", mesh.get(), &lit, {0.8f, 0, 4}, 9);
    RenderTexture target(64, 64);
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    cam->targetTexture = &target;
    auto* sun = Sun("Sun", 1 << 5);

    world.Step();
    const int left = target.Texel(20, 32).r, right = target.Texel(44, 32).r;
    EXPECT_GT(left, 150) << "the box on the light's layer";
    EXPECT_LT(right, 10) << "the box on another layer";

    sun->cullingMask = -1;
    cam->Render();
    EXPECT_GT(target.Texel(44, 32).r, 150) << "every layer again";
}

}  // namespace
}  // namespace rt
