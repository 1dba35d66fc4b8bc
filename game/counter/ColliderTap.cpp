/*
 * Tests whether this frame's press landed on a given object. The press and interface checks come
 * first, so a ray is cast only when there is a press to place.
 */
#include "game/counter/ColliderTap.h"

#include "game/util/Utils.h"
#include "runtime/core/Transform.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"

namespace sushi {

bool IsColliderTapped(const rt::Transform* target) {
    if (!target || !rt::Input::GetMouseButtonDown(0) || Utils::IsPointerOverUIObject()) return false;
    rt::Camera* camera = rt::Camera::main();
    if (!camera) return false;
    const rt::Vec2 p = rt::Input::mousePosition();
    rt::RaycastHit hit;
    if (!rt::Physics::Raycast(camera->ScreenPointToRay(rt::Vec3(p.x, p.y, 0)), hit)) return false;
    // Only the one hit reported by the ray counts; a hit on some other object gives false.
    return hit.collider && hit.collider->transform()->IsChildOf(target);
}

}  // namespace sushi
