/*
 * Turns touches on one carousel tank into scrolling and selection. Update polls the pointer
 * against the tank's collider and hands each phase on: a press halts the drum, a drag scrolls it
 * by the finger's world movement, a release may flick it and selects the tank. Visibility changes
 * are passed to the rotationer under the tank's Index.
 */
#include "game/kitchen/gunkan/GunkanNetaTank.h"

#include <algorithm>
#include <cmath>

#include "game/kitchen/gunkan/GunkanNozzleInstantiator.h"
#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"

namespace sushi {

rt::Camera* GunkanNetaTank::ViewCamera() const { return targetCamera ? targetCamera.get() : rt::Camera::main(); }

void GunkanNetaTank::Update() {
    rt::Camera* camera = ViewCamera();
    if (!camera) return;
    switch (_pointer.Poll(GetComponent<rt::Collider>(), camera)) {
        case ColliderPointer::Phase::Down: OnTouchDown(camera); break;
        case ColliderPointer::Phase::Drag: {
            const rt::Vec3 world = ColliderPointer::WorldPointAtDepth(*camera, _screenPoint.z);
            if (auto* rotationer = nozzleRotationer.get()) rotationer->ScrollByDeltaX(world.x - _lastOnMousePosition.x);
            _lastOnMousePosition = world;
            break;
        }
        case ColliderPointer::Phase::Up: OnTouchUp(camera); break;
        case ColliderPointer::Phase::None: break;
    }
}

void GunkanNetaTank::OnTouchDown(rt::Camera* camera) {
    NozzleRotationer* rotationer = nozzleRotationer.get();
    if (rotationer) rotationer->StopScroll();
    // The tank's screen depth is fixed at the press, so later pointer positions are converted at
    // one depth and their x differences stay comparable.
    _screenPoint = camera->WorldToScreenPoint(transform()->position());
    _lastOnMousePosition = ColliderPointer::WorldPointAtDepth(*camera, _screenPoint.z);
    if (rotationer)
        if (auto* instantiator = rotationer->nozzleInstantiator.get()) instantiator->OnSelectNetaTankStarted();
}

void GunkanNetaTank::OnTouchUp(rt::Camera* camera) {
    NozzleRotationer* rotationer = nozzleRotationer.get();
    if (!rotationer) return;
    // Only movement since the last drag update counts as a flick. A d of -0.2 scrolls left at rate
    // 0.4; from 0.5 either way the rate is capped at 1, and 0 leaves just the selection.
    const float d = ColliderPointer::WorldPointAtDepth(*camera, _screenPoint.z).x - _lastOnMousePosition.x;
    if (d != 0) {
        const float rate = std::min(std::fabs(2 * d), 1.0f);
        if (d < 0)
            rotationer->ScrollToLeft(rate);
        else
            rotationer->ScrollToRight(rate);
    }
    if (auto* instantiator = rotationer->nozzleInstantiator.get()) instantiator->SelectNetaTank(Index);
}

void GunkanNetaTank::OnBecameVisible() {
    if (auto* rotationer = nozzleRotationer.get()) rotationer->OnNozzleBecomeVisible(Index);
}

void GunkanNetaTank::OnBecameInvisible() {
    if (auto* rotationer = nozzleRotationer.get()) rotationer->OnNozzleBecomeInvisible(Index);
}

RT_REGISTER_COMPONENT(GunkanNetaTank);

}  // namespace sushi
