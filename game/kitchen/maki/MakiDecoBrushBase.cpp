/*
 * Decides when and where a decoration tool acts, and leaves the action to the derived class.
 * Update runs a hit test at the press and again as the interval passes during a hold; an accepted
 * hit goes to OnTouchHit. Derived tools report what they made through RememberLastDecoCollider,
 * which the next held test relies on.
 */
#include "game/kitchen/maki/MakiDecoBrushBase.h"

#include <cmath>

#include "game/app/AppConst.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

void MakiDecoBrushBase::Awake() {
    if (seAudioSource) _sePlayer = std::make_unique<SEPlayer>(seAudioSource.get());
}

void MakiDecoBrushBase::SetAudioClip(rt::AudioClip* clip) {
    rt::AudioSource* source = seAudioSource.get();
    if (source && source->clip.get() != clip) source->clip = clip;
}

void MakiDecoBrushBase::Update() {
    if (rt::Input::GetMouseButtonDown(0)) {
        _isMouseDown = true;
        // An infinite interval leaves this as the only test of a press.
        HitTest();
    } else if (rt::Input::GetMouseButton(0) && std::isfinite(interval)) {
        _elapsedTimeForInterval += rt::Time::deltaTime();
        if (_elapsedTimeForInterval >= interval) {
            _isMouseDown = false;
            HitTest();
        }
    }
    if (rt::Input::GetMouseButtonUp(0)) OnMouseButtonUp();
}

void MakiDecoBrushBase::HitTest() {
    if (rt::EventSystem::current().IsPointerOverGameObject()) return;
    rt::Camera* camera = targetCamera.get();
    if (!camera) return;
    rt::RaycastHit hit;
    const rt::Ray ray = camera->ScreenPointToRay(rt::Vec3(rt::Input::mousePosition(), 0));
    if (!rt::Physics::Raycast(ray, hit, kMaxRayDistance) || !hit.collider) return;
    const rt::GameObject* go = hit.collider->gameObject();
    // While the finger is held, objects are not stacked onto the one just placed.
    if (!_isMouseDown && go->CompareTag(AppConst::TAG_DECO) && hit.collider == _lastDecoCollider.get()) return;
    if (go->CompareTag(AppConst::TAG_PLATE) || go->CompareTag(AppConst::TAG_UNTAGGED)) return;
    OnTouchHit(hit);
    // Only an accepted hit restarts the wait. After a rejected one, a held finger is tested in
    // every frame until something accepts it.
    _elapsedTimeForInterval = 0;
}

void MakiDecoBrushBase::RememberLastDecoCollider(rt::GameObject* made) {
    // Inactive children are searched too; a null object clears the memory.
    _lastDecoCollider = made ? made->GetComponentInChildren<rt::Collider>(true) : nullptr;
}

}  // namespace sushi
