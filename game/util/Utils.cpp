/*
 * Stateless helpers for number text, pointer hits on the UI, float comparison and simple geometry.
 * The pointer tests pass the current mouse position to the event system, and the collider test
 * works by casting a ray.
 */
#include "game/util/Utils.h"

#include <glm/geometric.hpp>
#include <limits>

#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Mesh.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

std::string Utils::GroupDigits(std::string_view number) {
    const size_t sign = !number.empty() && number[0] == '-' ? 1 : 0;
    size_t end = number.find('.');
    if (end == std::string_view::npos) end = number.size();
    std::string out(number.substr(0, sign));
    for (size_t i = sign; i < end; ++i) {
        out += number[i];
        // Counts the integer digits still to come; a comma goes in before each full group of
        // three, so "-1234567.5" becomes "-1,234,567.5".
        const size_t left = end - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += number.substr(end);
    return out;
}

bool Utils::IsPointerOverUIObject(const rt::GameObject* targetObject, bool includeChild) {
    return rt::EventSystem::current().IsPointerOverObject(rt::Input::mousePosition(), targetObject, includeChild);
}

bool Utils::IsPointerOverUIObjectWithTag(std::string_view tag) {
    return rt::EventSystem::current().IsPointerOverObjectWithTag(rt::Input::mousePosition(), tag);
}

bool Utils::IsEqual(float a, float b) {
    // This is the smallest positive float, lost in rounding unless b is itself tiny, so ordinary
    // values must match exactly.
    const float tolerance = std::numeric_limits<float>::denorm_min();
    return a >= b - tolerance && a <= b + tolerance;
}

bool Utils::IsPointInsideCollider(const rt::Vec3& point, const rt::Collider* collider, float castMaxDistance) {
    if (!collider) return false;
    const rt::Vec3 toCentre = collider->bounds().center - point;
    const float length = glm::length(toCentre);
    // At the centre itself every direction leads out through the collider's inside.
    const rt::Vec3 direction = length > 0 ? toCentre / length : rt::Vec3(0, 1, 0);
    // A hit on the collider on the way to its centre means the point is outside. No hit counts as
    // inside, so castMaxDistance must reach the collider.
    for (const auto& hit : rt::Physics::RaycastAll(point, direction, castMaxDistance))
        if (hit.collider == collider) return false;
    return true;
}

float Utils::GetYZAreaOfMesh(const rt::Mesh* mesh) {
    if (!mesh) return 0;
    // Uses the bounding box, not the triangles: a size of (2, 3, 4) gives 12.
    const rt::Vec3 size = mesh->bounds().size();
    return size.y * size.z;
}

}  // namespace sushi
