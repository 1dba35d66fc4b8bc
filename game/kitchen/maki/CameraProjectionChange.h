#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Camera.h"

namespace sushi {

// Turns the kitchen camera from perspective to orthographic when asked: the view narrows to the
// orthographic size over `duration`, then the projection flips, so the slices on the turntable
// are seen straight on for decorating.
class CameraProjectionChange : public rt::Behaviour {
public:
    float duration = 0.5f;         // serialized
    float orthographicSize = 2.2f;  // serialized

    static void Describe(rt::Fields<CameraProjectionChange>& f) {
        f.Field("duration", &CameraProjectionChange::duration).Field("orthographicSize", &CameraProjectionChange::orthographicSize);
    }

    void ChangeToOrthographic();
    bool IsChanging() const { return _changing; }

protected:
    void Update() override;

private:
    bool _changing = false;
    float _elapsed = 0;
    float _startFieldOfView = 0;
    float _endFieldOfView = 0;
};

}  // namespace sushi
