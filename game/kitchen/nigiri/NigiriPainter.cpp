/*
 * Stamps a brush mark at timed intervals where a ray from the flame meets a paintable canvas.
 * Update gates each attempt on the brush emitting and the interval having passed; TryPaint casts
 * the ray, finds the canvas with CanvasOf, sizes the brush and paints. Only a successful stamp
 * resets the timer and starts the sound. Until SetDecoBrush has supplied a brush, Update does
 * nothing but count time.
 */
#include "game/kitchen/nigiri/NigiriPainter.h"

#include <cmath>

#include "game/app/DeviceUtils.h"
#include "game/kitchen/nigiri/NigiriDecoBrush.h"
#include "game/paint/DynamicCanvas.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Material.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Texture.h"

namespace sushi {

// TryPaint overwrites the brush scale before each stamp, so the starting value is kept as the
// base; multiplying the current scale instead would compound from stamp to stamp.
void NigiriPainter::Start() { _initialBrushScale = brush.Scale(); }

void NigiriPainter::OnDestroy() {
    brush.SetBrushTexture(nullptr);
    brush.SetBrushHeightTexture(nullptr);
    brush.SetBrushNormalTexture(nullptr);
}

void NigiriPainter::Update() {
    // Time also accumulates while the flame is off, so a flame lit after a pause longer than
    // paintInterval can stamp on its first frame.
    _elapsedTime += rt::Time::deltaTime();
    const NigiriDecoBrush* decoBrush = _decoBrush.get();
    if (!decoBrush || !decoBrush->IsEmitting() || _elapsedTime < paintInterval) return;
    // A failed attempt is tried again next frame.
    if (!TryPaint()) return;
    _elapsedTime = 0;
    if (rt::AudioSource* se = paintSE.get(); se && !se->isPlaying()) se->Play();
}

float NigiriPainter::ScaleMultiplier(const rt::Renderer* renderer) {
    const rt::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    const rt::Texture* texture = material ? material->mainTexture() : nullptr;
    if (!texture || texture->width() <= 0) return 1;
    if (_variantScale < 0) _variantScale = DeviceUtils::GetScreenVariantScale();
    // With a variant scale of 1, a texture 256 wide gives 512 / 256 = 2 and one 1024 wide gives
    // 0.5.
    return _variantScale * static_cast<float>(DesignedTargetTextureWidth) / static_cast<float>(texture->width());
}

DynamicCanvas* NigiriPainter::CanvasOf(const rt::Collider& collider) {
    // A soft slice collides on its body and draws in its child.
    DynamicCanvas* canvas = collider.GetComponent<DynamicCanvas>();
    if (!canvas) canvas = collider.GetComponentInChildren<DynamicCanvas>();
    return canvas && canvas->isActiveAndEnabled() ? canvas : nullptr;
}

bool NigiriPainter::TryPaint() {
    const NigiriDecoBrush* decoBrush = _decoBrush.get();
    const rt::Transform* flame = decoBrush ? decoBrush->BrushTransform() : nullptr;
    if (!flame) return false;
    const rt::Vec3 from = flame->position();
    const rt::Vec3 towards = decoBrush->PaintTargetPoint() - from;
    const float length = glm::length(towards);
    // A flame standing on its target has no direction to sear in.
    if (!(length > 1e-6f)) return false;
    rt::RaycastHit hit;
    if (!rt::Physics::Raycast(from, towards / length, hit, kPaintRayLength) || !hit.collider) return false;
    DynamicCanvas* canvas = CanvasOf(*hit.collider);
    if (!canvas) return false;
    if (isRandomizingRotation) brush.SetRotation(rt::Random::Range(0.0f, 360.0f));
    brush.SetScale(_initialBrushScale * ScaleMultiplier(canvas->GetComponent<rt::Renderer>()));
    // A convex collider reports no triangle and so no texture coordinates.
    if (dynamic_cast<const rt::MeshCollider*>(hit.collider) && hit.triangleIndex >= 0 && canvas->gameObject() == hit.collider->gameObject())
        return canvas->PaintUVDirect(&brush, hit.textureCoord2);
    // A canvas found in a child also comes this way, because the hit's texture coordinates belong
    // to the collider's object and not to the child's mesh.
    return canvas->PaintNearestTriangleSurface(&brush, hit.point, targetCamera ? targetCamera.get() : rt::Camera::main());
}

RT_REGISTER_COMPONENT(NigiriPainter);

}  // namespace sushi
