/*
 * Turns a row of pieces into a scripted swipe that cuts across them. SwipeAcross projects the
 * pieces' bounds onto the screen, measures them along and across the first piece's x axis, and
 * returns a stroke at the wanted share of the length. BoardCamera picks the camera for the
 * projection: an active one on the cutting object, else the main camera.
 */
#include "game/kitchen/cutting/CutAutoplay.h"

#include <algorithm>

#include "game/kitchen/cutting/CutNetaOperation.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/render/Camera.h"

namespace sushi {

namespace {

// A swipe starts and ends this far beside the pieces, in pixels.
constexpr float kSwipeMargin = 40;
constexpr float kSwipePixelsPerFrame = 12;

rt::Vec2 Screen(const rt::Camera& camera, const rt::Vec3& world) {
    const rt::Vec3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

rt::Vec2 ClampToScreen(const rt::Camera& camera, rt::Vec2 p) {
    return {std::clamp(p.x, 1.0f, static_cast<float>(camera.pixelWidth() - 1)),
            std::clamp(p.y, 1.0f, static_cast<float>(camera.pixelHeight() - 1))};
}

}  // namespace

std::optional<AutoplayTarget::Tap> SwipeAcross(const rt::Camera& camera, const std::vector<rt::Collider*>& pieces,
                                               float share, std::string what) {
    if (pieces.empty()) return std::nullopt;
    // The pieces' length runs along their own x axis; the cut goes across it.
    const rt::Transform* first = pieces.front()->transform();
    const rt::Vec3 c = pieces.front()->bounds().center;
    // Projects the centre and a point one unit along the piece's right axis; their difference is
    // that axis's direction on the screen.
    rt::Vec2 along = Screen(camera, c + first->right()) - Screen(camera, c);
    // An axis pointing almost straight at the camera shrinks to nearly nothing and cannot be
    // normalized, so the screen's horizontal stands in.
    if (!(glm::length(along) > 1e-3f)) along = {1, 0};
    along = glm::normalize(along);
    const rt::Vec2 across{-along.y, along.x};
    float aMin = 1e9f, aMax = -1e9f, pMin = 1e9f, pMax = -1e9f;
    for (const rt::Collider* piece : pieces) {
        const rt::Bounds b = piece->bounds();
        const rt::Vec3 lo = b.min(), hi = b.max();
        for (int i = 0; i < 8; ++i) {
            const rt::Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const rt::Vec3 s3 = camera.WorldToScreenPoint(corner);
            // A corner level with or behind the camera has no usable screen position, so no swipe
            // is offered.
            if (s3.z <= 0) return std::nullopt;
            const rt::Vec2 s{s3.x, s3.y};
            aMin = std::min(aMin, glm::dot(s, along));
            aMax = std::max(aMax, glm::dot(s, along));
            pMin = std::min(pMin, glm::dot(s, across));
            pMax = std::max(pMax, glm::dot(s, across));
        }
    }
    // With the pieces spanning 200 to 600 along the axis, a share of 0.25 puts the cut at 300.
    const float a = aMin + (aMax - aMin) * share;
    const rt::Vec2 from = ClampToScreen(camera, along * a + across * (pMin - kSwipeMargin));
    const rt::Vec2 to = ClampToScreen(camera, along * a + across * (pMax + kSwipeMargin));
    // Longer swipes take more frames to keep the pace even: 600 pixels take 50, while 96 would
    // take 8 and are raised to the minimum of 10.
    const int frames = std::max(10, static_cast<int>(glm::length(to - from) / kSwipePixelsPerFrame));
    return AutoplayTarget::Stroke(from, to, frames, 0, std::move(what));
}

rt::Camera* BoardCamera(const CutNetaOperation* cut) {
    if (cut)
        if (auto* camera = cut->GetComponent<rt::Camera>(); camera && camera->isActiveAndEnabled()) return camera;
    return rt::Camera::main();
}

}  // namespace sushi
