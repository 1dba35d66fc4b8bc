/*
 * Turns a pointer drag into a value from 0 to 1 and moves the knob to match. A press on the knob's
 * own collider stores its depth and grab offset, later frames project the pointer onto the axis
 * through ValueAt, and SetSliderValue clamps, moves and notifies.
 */
#include "game/kitchen/maki/MakiSlider.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"

namespace sushi {

namespace {
constexpr float kMinAxisLength = 1e-5f;
}

void MakiSlider::Awake() {
    const float length = glm::length(knobAxis);
    knobAxis = length < kMinAxisLength ? rt::Vec3(0, 0, 0) : knobAxis / length;
    // Only the part of the span along the axis counts: from 0,0,0 to 3,4,0 on the x axis the
    // distance is 3, and the knob ends at 3,0,0.
    _movableDistance = std::abs(glm::dot(maxKnobPosition - minKnobPosition, knobAxis));
    SetSliderValue(initialSliderValue);
}

void MakiSlider::SetSliderValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // The stored value starts at -1, outside the range, so the first call from Awake passes this
    // test and places the knob even for 0.
    if (std::abs(value - _sliderValue) < 1e-6f) return;
    _sliderValue = value;
    transform()->set_position(minKnobPosition + knobAxis * (_movableDistance * value));
    // A copy: a listener may add or remove listeners.
    const auto listeners = _listeners;
    for (const auto& l : listeners)
        if (l.fn) l.fn(value);
}

int MakiSlider::AddSliderValueChangedListener(Listener listener) {
    const int id = _nextListener++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void MakiSlider::RemoveSliderValueChangedListener(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
}

float MakiSlider::ValueAt(const rt::Vec3& world) const {
    // An axis of no length moves nothing: the knob keeps its value.
    if (_movableDistance < kMinAxisLength) return _sliderValue;
    return glm::dot(world - minKnobPosition, knobAxis) / _movableDistance;
}

void MakiSlider::Update() {
    rt::Camera* camera = targetCamera ? targetCamera.get() : rt::Camera::main();
    if (!camera) return;
    const rt::Vec2 pointer = rt::Input::mousePosition();
    if (rt::Input::GetMouseButtonDown(0)) {
        rt::RaycastHit hit;
        const auto* own = GetComponent<rt::Collider>();
        if (own && rt::Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y, 0}), hit) && hit.collider == own) {
            _dragging = true;
            _screenDepth = camera->WorldToScreenPoint(transform()->position()).z;
            // Keeps the gap between knob and pointer, so the knob does not jump to the pointer
            // when grabbed.
            _offset = transform()->position() - camera->ScreenToWorldPoint({pointer.x, pointer.y, _screenDepth});
        }
    }
    if (!_dragging) return;
    // The release frame still applies the last pointer position before the drag ends.
    const bool released = rt::Input::GetMouseButtonUp(0);
    if (rt::Input::GetMouseButton(0) || released)
        SetSliderValue(ValueAt(camera->ScreenToWorldPoint({pointer.x, pointer.y, _screenDepth}) + _offset));
    if (released) _dragging = false;
}

RT_REGISTER_COMPONENT(MakiSlider);

}  // namespace sushi
