/*
 * While mouse button 0 is held, stamps the brush once per frame on whatever enabled canvas the ray
 * under the pointer meets. A missing camera, collider or canvas ends the attempt with false and
 * leaves the brush untouched.
 */
#include "game/kitchen/maki/MakiPainter.h"

#include "game/paint/DynamicCanvas.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Random.h"
#include "runtime/input/Input.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"

namespace sushi {

void MakiPainter::Update() {
    if (rt::Input::GetMouseButton(0)) PaintAt(rt::Input::mousePosition());
}

bool MakiPainter::PaintAt(const rt::Vec2& screenPoint) {
    rt::Camera* camera = targetCamera.get();
    if (!camera) camera = rt::Camera::main();
    if (!camera) return false;
    rt::RaycastHit hit;
    if (!rt::Physics::Raycast(camera->ScreenPointToRay(rt::Vec3(screenPoint, 0)), hit, kMaxRayDistance) || !hit.collider)
        return false;
    auto* canvas = hit.collider->GetComponent<DynamicCanvas>();
    if (!canvas || !canvas->enabled()) return false;
    if (isRandomizingRotation) brush.SetRotation(rt::Random::Range(0.0f, 360.0f));
    // A mesh collider's hit carries texture coordinates, so the stamp goes straight to them; for
    // other colliders the canvas searches for the triangle nearest the hit point.
    if (dynamic_cast<rt::MeshCollider*>(hit.collider)) return canvas->PaintUVDirect(&brush, hit.textureCoord2);
    return canvas->PaintNearestTriangleSurface(&brush, hit.point, camera);
}

RT_REGISTER_COMPONENT(MakiPainter);

}  // namespace sushi
