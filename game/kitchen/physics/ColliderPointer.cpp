/*
 * Casts a ray only on the frame a press begins; from then on the held flag alone decides between
 * drag and release, so the pointer may leave the collider.
 */
#include "game/kitchen/physics/ColliderPointer.h"

#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

bool ColliderPointer::IsOverUI() { return rt::EventSystem::current().IsPointerOverGameObject(0); }

rt::Vec3 ColliderPointer::WorldPointAtDepth(const rt::Camera& camera, float depth) {
    const rt::Vec2 p = rt::Input::mousePosition();
    return camera.ScreenToWorldPoint({p.x, p.y, depth});
}

ColliderPointer::Phase ColliderPointer::Poll(const rt::Collider* collider, const rt::Camera* camera) {
    _position = rt::Input::mousePosition();
    if (_held) {
        // The second test ends the hold even if the frame of the release was never polled;
        // otherwise the drag would go on with no finger down.
        if (rt::Input::PointerWentUp(0) || !rt::Input::IsPointerHeld(0)) {
            _held = false;
            return Phase::Up;
        }
        return Phase::Drag;
    }
    if (!rt::Input::PointerWentDown(0) || !collider) return Phase::None;
    if (!camera) camera = rt::Camera::main();
    if (!camera) return Phase::None;
    rt::RaycastHit hit;
    const rt::Ray ray = camera->ScreenPointToRay(rt::Vec3(_position, 0));
    // Only the nearest hit counts, so another collider in front blocks the press; trigger
    // colliders can be hit too.
    if (!rt::Physics::Raycast(ray, hit, rt::Physics::kInfinity, rt::LayerMask::kDefaultRaycastLayers,
                              rt::QueryTriggerInteraction::Collide) ||
        hit.collider != collider)
        return Phase::None;
    _held = true;
    return Phase::Down;
}

}  // namespace sushi
