#pragma once
#include <array>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UIDrawList.h"

namespace rt {

class Mesh;
class Material;
class RenderTexture;

// At most this many lights shine on one draw; the first ones whose mask takes its layer.
constexpr int kMaxLightsPerDraw = 4;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    int queue = 2000;
    float viewDepth = 0;   // for sorting transparent draws back to front
    int sortingOrder = 0;  // the renderer's; orders transparent draws before their depth
    int lightSet = 0;      // index into the pass's lightSets
};

struct LightData {
    LightType type = LightType::Directional;
    Vec3 position{0};
    Vec3 direction{0, 0, 1};
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    int cullingMask = -1;  // the layers it lights
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
};

// The shadow of one directional light: a depth picture of the casters seen from the light.
struct ShadowPass {
    int light = -1;           // index into the pass's lights; -1: no shadows this pass
    Mat4 viewProjection{1.0f};  // world to the shadow map's clip space (GL depth range)
    std::vector<DrawItem> casters;  // opaque draws, also those out of the camera's view
    bool soft = false;
    float strength = 1;
};

// The lights of one draw, as indices into the pass's lights. Draws on layers lit alike share one.
struct LightSet {
    int count = 0;
    std::array<int, kMaxLightsPerDraw> index{};
    bool operator==(const LightSet&) const = default;
};

// What one camera draws: where, how it clears, and the visible draws in order.
struct CameraPass {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec4 pixelRect{0, 0, 0, 0};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background = Color::Black();
    RenderTexture* target = nullptr;  // null: the screen
    Vec3 cameraPosition{0};
    std::vector<DrawItem> items;
    std::vector<LightData> lights;
    std::vector<LightSet> lightSets;  // at least one (maybe empty) whenever there are items
    Color ambient{0.35f, 0.35f, 0.4f, 1};
    ShadowPass shadow;
};

// Where pictures are made: OpenGL, or nothing at all for tests.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // True when it actually rasterizes.
    virtual bool draws() const = 0;
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    // Draws a camera into its target; a texture target's CPU pixels hold the result afterwards.
    virtual void RenderCamera(const CameraPass& pass) = 0;
    virtual void DrawUI(const UIDrawList& list, int screenWidth, int screenHeight) = 0;
    // The last frame's screen, bottom row first.
    virtual std::vector<Color32> ReadScreen(int screenWidth, int screenHeight) = 0;
    virtual void Present() {}
    // Waits until every draw issued so far is done (benchmarks, captures).
    virtual void Finish() {}
    virtual void ForgetTexture(int instanceId) { (void)instanceId; }
};

}  // namespace rt
