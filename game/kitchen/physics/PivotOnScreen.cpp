/*
 * Moves the object only when the camera has moved by 0.00001 units or more since the last
 * placement; _placed forces the first one.
 */
#include "game/kitchen/physics/PivotOnScreen.h"

#include "runtime/core/Transform.h"

namespace sushi {

void PivotOnScreen::Update() {
    rt::Camera* camera = targetCamera.get();
    if (!camera) return;
    const rt::Vec3 at = camera->transform()->position();
    const rt::Vec3 moved = at - _lastCameraPosition;
    if (_placed && glm::dot(moved, moved) < 1e-10f) return;
    // The depth is counted from the camera: pivotWorldZ 0 with the camera at z -10 gives 10.
    transform()->set_position(camera->ViewportToWorldPoint(rt::Vec3(pivotViewport, pivotWorldZ - at.z)));
    _lastCameraPosition = at;
    _placed = true;
}

RT_REGISTER_COMPONENT(PivotOnScreen);

}  // namespace sushi
