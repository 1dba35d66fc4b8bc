#pragma once
#include "runtime/core/Math.h"

namespace rt {
class Camera;
class Collider;
}  // namespace rt

namespace sushi {

// The press, drag and release of the primary pointer on one collider, polled once a frame from
// Update: a press counts when it begins over the collider (seen through the camera); the drag
// comes every frame while it is held, and the release wherever the pointer is let go.
class ColliderPointer {
public:
    enum class Phase { None, Down, Drag, Up };

    Phase Poll(const rt::Collider* collider, const rt::Camera* camera);
    bool IsHeld() const { return _held; }
    rt::Vec2 position() const { return _position; }
    // The world point under the pointer at a screen depth (the z of WorldToScreenPoint).
    static rt::Vec3 WorldPointAtDepth(const rt::Camera& camera, float depth);
    // Whether the pointer is over an interface element now.
    static bool IsOverUI();
    // Forgets a press (the component went away mid-touch).
    void Reset() { _held = false; }

private:
    bool _held = false;
    rt::Vec2 _position{0, 0};
};

}  // namespace sushi
