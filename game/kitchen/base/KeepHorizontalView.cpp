#include "game/kitchen/base/KeepHorizontalView.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Math.h"
#include "runtime/render/Camera.h"

namespace sushi {

float KeepHorizontalView::FieldOfViewFor(float authored, float aspect, float reference) {
    if (!(aspect > 0) || !(reference > 0) || aspect >= reference) return authored;
    return 2.0f * glm::degrees(std::atan(std::tan(glm::radians(authored) * 0.5f) * reference / aspect));
}

void KeepHorizontalView::Start() {
    if (auto* camera = gameObject()->GetComponent<rt::Camera>()) {
        _authoredFieldOfView = camera->fieldOfView;
        _started = true;
    }
    Apply();
}

// Every frame: the window may be resized.
void KeepHorizontalView::Update() { Apply(); }

void KeepHorizontalView::Apply() {
    auto* camera = gameObject()->GetComponent<rt::Camera>();
    if (!camera || !_started) return;
    camera->fieldOfView = FieldOfViewFor(_authoredFieldOfView, camera->aspect(), referenceAspect);
}

RT_REGISTER_COMPONENT(KeepHorizontalView);

}  // namespace sushi
