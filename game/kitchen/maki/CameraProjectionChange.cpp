/*
 * Narrows the field of view step by step in Update, then switches the camera to orthographic in
 * the step that reaches the end.
 */
#include "game/kitchen/maki/CameraProjectionChange.h"

#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Time.h"

namespace sushi {

void CameraProjectionChange::ChangeToOrthographic() {
    auto* camera = GetComponent<rt::Camera>();
    if (!camera || camera->orthographic) return;
    _startFieldOfView = camera->fieldOfView;
    // A narrow view from far off looks almost orthographic: the flip at the end does not jump.
    _endFieldOfView = std::max(1.0f, _startFieldOfView * 0.25f);
    _elapsed = 0;
    _changing = true;
    // Without a duration the whole change is finished inside this call.
    if (duration <= 0) Update();
}

void CameraProjectionChange::Update() {
    if (!_changing) return;
    auto* camera = GetComponent<rt::Camera>();
    if (!camera) {
        _changing = false;
        return;
    }
    _elapsed += rt::Time::deltaTime();
    const float t = duration > 0 ? std::min(_elapsed / duration, 1.0f) : 1.0f;
    camera->fieldOfView = _startFieldOfView + (_endFieldOfView - _startFieldOfView) * t;
    if (t < 1) return;
    // The starting view is put back, so the narrowing leaves no trace in the perspective settings.
    camera->fieldOfView = _startFieldOfView;
    camera->orthographic = true;
    camera->orthographicSize = orthographicSize;
    _changing = false;
}

RT_REGISTER_COMPONENT(CameraProjectionChange);

}  // namespace sushi
