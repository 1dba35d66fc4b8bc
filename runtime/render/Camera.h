#pragma once
#include "runtime/core/LiveRegistry.h"
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/RenderTexture.h"

namespace rt {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the world: it looks along its +Z, with +Y up, perspective or orthographic, into a
// part (viewport rect, 0..1) of the screen or of its target texture. Screen points are pixels
// with the origin at the bottom left; their z is the distance in front of the camera.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    Vec4 rect{0, 0, 1, 1};          // x, y, width, height of the viewport, 0..1
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;  // layers drawn, one bit per layer
    float depth = 0;       // cameras draw in increasing depth
    Ref<RenderTexture> targetTexture;

    static void Describe(Fields<Camera>& f);

    // The enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    // Pixel rectangle of the viewport inside the target (screen or texture).
    int pixelWidth() const;
    int pixelHeight() const;
    Vec4 pixelRect() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;  // to a view space with +Z forward (left-handed)
    Mat4 projectionMatrix() const;     // view space to GL clip space

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the screen point, unit direction.
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;

    // Draws this camera now, into its target texture (or the screen).
    void Render();

private:
    Vec2 TargetSize() const;

protected:
    void OnLiveChanged(bool live) override { LiveRegistry<Camera>::Set(this, live); }
};

}  // namespace rt

RT_ENUM_NAMES(rt::CameraClearFlags, {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
