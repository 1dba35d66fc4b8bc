/*
 * Offers ray building and a static front to the physics world of the current engine. The static
 * calls fetch the world through PhysicsWorld::Get and pass their arguments on, so no state is held
 * here. Overloads taking an origin and direction first make a Ray, which normalises the direction.
 */
#include "runtime/physics/Physics.h"

#include "runtime/core/Component.h"
#include "runtime/core/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/PhysicsWorld.h"

namespace rt {

// A zero direction stays zero instead of turning into NaN, and the world's ray casts answer it
// with no hit.
Ray::Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : Vec3(0, 0, 0)) {}

Ray Ray::FromScreenPoint(const Vec2& screenPoint, const Vec2& screenSize, const Mat4& worldToClip) {
    // Maps pixels to the -1 to 1 range of clip space: x = 600 on a screen 800 wide gives 2 * 600 /
    // 800 - 1 = 0.5. A screen without width or height uses the centre, 0.
    Vec2 ndc(screenSize.x > 0 ? 2 * screenPoint.x / screenSize.x - 1 : 0, screenSize.y > 0 ? 2 * screenPoint.y / screenSize.y - 1 : 0);
    Mat4 inv = glm::inverse(worldToClip);
    // The same screen point is taken back to world space at both ends of the depth range; dividing
    // by w undoes the perspective.
    Vec4 nearP = inv * Vec4(ndc.x, ndc.y, -1, 1);
    Vec4 farP = inv * Vec4(ndc.x, ndc.y, 1, 1);
    Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    return Ray(a, b - a);
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::set_gravity(const Vec3& g) { PhysicsWorld::Get().set_gravity(g); }
int Physics::defaultSolverIterations() { return PhysicsWorld::Get().solverIterations(); }
void Physics::set_defaultSolverIterations(int n) { PhysicsWorld::Get().set_solverIterations(n); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool v) { PhysicsWorld::Get().queriesHitTriggers = v; }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The caller wants only yes or no, so the hit detail is dropped.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(Ray(origin, direction), maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(ray, maxDistance, layerMask, triggers);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { PhysicsWorld::Get().IgnoreCollision(a, b, ignore); }

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) { return PhysicsWorld::Get().IsIgnored(a, b); }

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

}  // namespace rt
