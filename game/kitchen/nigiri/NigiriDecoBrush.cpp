/*
 * Moves one flame object under the pointer while mouse button 0 is held. Update turns press, hold
 * and release into StartEmission, PlaceFlame and StopEmission, which share _isEmitting; a refused
 * press leaves it false, so the hold that follows moves nothing. StartEmission has to come first,
 * because it makes the flame and stores in _screenPoint the depth that PlaceFlame reads. Between
 * strokes the flame object stays and just its emission is switched off, until the template
 * changes.
 */
#include "game/kitchen/nigiri/NigiriDecoBrush.h"

#include <algorithm>
#include <cmath>

#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/util/ParticleSystemUtils.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

rt::Camera* NigiriDecoBrush::Camera() const { return targetCamera ? targetCamera.get() : rt::Camera::main(); }

rt::Transform* NigiriDecoBrush::BrushTransform() const {
    rt::GameObject* flame = _particleObject.get();
    return flame ? flame->transform() : nullptr;
}

rt::Vec3 NigiriDecoBrush::PaintTargetPoint() const {
    const rt::Transform* flame = BrushTransform();
    const rt::Transform* target = directionTarget.get();
    if (!flame || !target) return {0, 0, 0};
    const rt::Vec3 t = target->position();
    // The target gives x and z, but the height comes from the flame: at y = 5 it aims at y = 3,
    // whatever the target's own height.
    return {t.x, flame->position().y - kTargetDrop, t.z};
}

rt::Vec3 NigiriDecoBrush::Origin() const {
    const rt::Transform* parent = brushParent.get();
    return parent ? parent->position() : rt::Vec3{0, 0, 0};
}

void NigiriDecoBrush::SetBrushPrefab(rt::GameObject* prefab) {
    // Choosing the same template again keeps the flame already made. For a new one, emission stops
    // before Destroy, since StopEmission reaches the flame through _particleObject; the next press
    // then makes its successor.
    if (brushPrefab.get() == prefab) return;
    brushPrefab = prefab;
    StopEmission();
    if (rt::GameObject* flame = _particleObject.get()) rt::Destroy(flame);
    _particleObject = nullptr;
}

// Update does not run while disabled and would miss the release, so the flame and its sound are
// ended here.
void NigiriDecoBrush::OnDisable() { StopEmission(); }

void NigiriDecoBrush::OnDestroy() { _particleObject = nullptr; }

void NigiriDecoBrush::Update() {
    const bool overUI = rt::EventSystem::current().IsPointerOverGameObject();
    if (rt::Input::GetMouseButtonDown(0)) {
        if (!overUI && !NigiriManager::Instance()->IsNetaDragged) StartEmission();
    } else if (rt::Input::GetMouseButton(0)) {
        // Over the interface a running flame stays where it was and keeps burning; it follows
        // again once the pointer leaves.
        if (!overUI && _isEmitting) PlaceFlame();
    } else if (rt::Input::GetMouseButtonUp(0)) {
        StopEmission();
    }
    // Aimed after the move above, so the direction fits this frame's position.
    if (_isEmitting)
        if (rt::Transform* flame = BrushTransform()) flame->LookAt(PaintTargetPoint());
}

void NigiriDecoBrush::StartEmission() {
    rt::Camera* camera = Camera();
    // No template, no flame: the burner stays cold rather than lighting nothing.
    if (!camera || (!_particleObject && !brushPrefab)) return;
    _screenPoint = camera->WorldToScreenPoint(Origin());
    if (!_particleObject) {
        const rt::GameObject* prefab = brushPrefab.get();
        _particleObject = rt::Instantiate(prefab, Origin(), prefab->transform()->rotation(), brushParent.get());
    }
    ParticleSystemUtils::SetEmissionEnabled(_particleObject.get(), true);
    PlaceFlame();
    if (rt::AudioSource* se = emissionSE.get(); se && !se->isPlaying()) se->Play();
    // Set last, so the early return above leaves the brush idle.
    _isEmitting = true;
}

void NigiriDecoBrush::StopEmission() {
    if (!_isEmitting) return;
    _isEmitting = false;
    if (rt::GameObject* flame = _particleObject.get()) ParticleSystemUtils::SetEmissionEnabled(flame, false);
    if (rt::AudioSource* se = emissionSE.get()) se->Stop();
}

void NigiriDecoBrush::PlaceFlame() {
    rt::Transform* flame = BrushTransform();
    rt::Camera* camera = Camera();
    if (!flame || !camera) return;
    const rt::Vec2 pointer = rt::Input::mousePosition();
    const rt::Vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, _screenPoint.z});
    // In the middle of the screen the flame comes a unit towards the camera; at the edges it sits at z = 0.
    const float width = static_cast<float>(rt::RenderSystem::Get().screenWidth());
    // The outer tenths of the screen are clamped. At a width of 1000, x = 100 gives 0, 300 gives
    // 0.25 and 900 gives 1; the sine below then pulls the flame 0, about 0.71 and 0 units off the
    // origin's z. A width of 0 counts as the middle.
    const float across = width > 0 ? std::clamp((pointer.x - 0.1f * width) / (0.8f * width), 0.0f, 1.0f) : 0.5f;
    flame->set_position({world.x, world.y, Origin().z - std::sin(across * 180.0f * rt::math::kDeg2Rad)});
}

RT_REGISTER_COMPONENT(NigiriDecoBrush);

}  // namespace sushi
