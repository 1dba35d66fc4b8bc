#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/render/Camera.h"

namespace sushi {

// Pins this object to a point of the camera's view at a given world depth, following the camera.
class PivotOnScreen : public rt::Behaviour {
public:
    rt::Ref<rt::Camera> targetCamera;  // serialized
    rt::Vec2 pivotViewport{0.5f, 0.5f};  // serialized: viewport coordinates
    float pivotWorldZ = 0;               // serialized

    static void Describe(rt::Fields<PivotOnScreen>& f) {
        f.Field("targetCamera", &PivotOnScreen::targetCamera)
            .Field("pivotViewport", &PivotOnScreen::pivotViewport)
            .Field("pivotWorldZ", &PivotOnScreen::pivotWorldZ);
    }

protected:
    void Update() override;

private:
    rt::Vec3 _lastCameraPosition{0, 0, 0};
    bool _placed = false;
};

}  // namespace sushi
