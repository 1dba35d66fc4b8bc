/*
 * Turns a camera's settings and pose into matrices, pixel rectangles, point conversions and rays,
 * and hands drawing to RenderSystem. The conversions chain through viewport coordinates (0..1):
 * world and screen points meet there, and pixelRect scales them to the target's pixels. The
 * target's size comes from TargetSize, so aspect, and with it the projection, follows the texture
 * or screen being drawn into.
 */
#include "runtime/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "runtime/core/Engine.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Light.h"
#include "runtime/render/RenderSystem.h"

namespace rt {

void Camera::Describe(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("targetTexture", &Camera::targetTexture);
}

Camera* Camera::main() {
    for (GameObject* go : FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : LiveRegistry<Camera>::All()) out.push_back(c);
    // Stable, so cameras of equal depth keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Vec2 Camera::TargetSize() const {
    if (RenderTexture* t = targetTexture.get()) return {t->width(), t->height()};
    if (Engine::HasCurrent()) {
        auto& rs = RenderSystem::Get();
        return {rs.screenWidth(), rs.screenHeight()};
    }
    // Without a texture or a running engine, a fixed size keeps aspect and the conversions usable.
    return {1280, 720};
}

Vec4 Camera::pixelRect() const {
    Vec2 s = TargetSize();
    // The origin is clamped first, then the size is cut to what is left: rect (0.5, 0, 1, 1) on
    // 1280 x 720 gives x 640 and width 640, not 1280.
    Vec4 r = glm::clamp(rect, Vec4(0), Vec4(1));
    return {r.x * s.x, r.y * s.y, std::min(r.z, 1 - r.x) * s.x, std::min(r.w, 1 - r.y) * s.y};
}
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().z); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().w); }
float Camera::aspect() const {
    Vec4 r = pixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // Rigid inverse of the camera's pose; scale does not change what a camera sees.
    Mat4 rot = glm::mat4_cast(transform()->rotation());
    Mat4 pose = glm::translate(Mat4(1.0f), transform()->position()) * rot;
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // A near plane of zero or less becomes 1e-5, since a perspective projection cannot take zero
    // there.
    float n = std::max(nearClipPlane, 1e-5f), f = std::max(farClipPlane, n + 1e-4f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 v = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * v;
    // Points in the camera's own plane have w = 0 in perspective, and the tiny value avoids
    // dividing by zero. Points behind the camera keep their negative w.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    // The point at view depth vp.z through the viewport point.
    Vec2 ndc(vp.x * 2 - 1, vp.y * 2 - 1);
    Vec3 view;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        view = {ndc.x * w, ndc.y * h, vp.z};
    } else {
        // Undoes the perspective: half the view height at depth z is tan(fov / 2) * z, so with 90
        // degrees and z = 10 the viewport's top edge lies 10 units up.
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = {ndc.x * t * aspect() * vp.z, ndc.y * t * vp.z, vp.z};
    }
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(view, 1.0f));
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    Vec4 r = pixelRect();
    return {r.z > 0 ? (s.x - r.x) / r.z : 0.0f, r.w > 0 ? (s.y - r.y) / r.w : 0.0f, s.z};
}
Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    Vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    float n = nearClipPlane;
    // Two points one unit of depth apart on the same viewport line give the direction for both
    // projections; in an orthographic view it is the camera's forward.
    Vec3 a = ViewportToWorldPoint({vp.x, vp.y, n});
    Vec3 b = ViewportToWorldPoint({vp.x, vp.y, n + 1.0f});
    return Ray(a, b - a);
}
Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() {
    if (!Engine::HasCurrent()) return;
    RenderSystem::Get().RenderCamera(*this);
}

RT_REGISTER_COMPONENT(Camera);
RT_REGISTER_COMPONENT(Light);

}  // namespace rt
