#pragma once
#include "game/kitchen/physics/AutoRotation.h"
#include "game/kitchen/physics/ColliderPointer.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/physics/Collider.h"
#include "runtime/render/Camera.h"

namespace sushi {

// Spinning the turntable by hand: a tap stops or starts it, a drag turns it with the finger, a
// flick speeds it up. Sits on the turntable's collider.
class ManualRotation : public rt::Behaviour {
public:
    rt::Ref<AutoRotation> autoRotation;  // serialized
    rt::Ref<rt::Camera> targetCamera;    // serialized

    static void Describe(rt::Fields<ManualRotation>& f) {
        f.Field("autoRotation", &ManualRotation::autoRotation).Field("targetCamera", &ManualRotation::targetCamera);
    }

    static constexpr float kMouseMoveThreshold = 10;  // pixels
    static constexpr float kFlickThreshold = 100;     // pixels
    static constexpr float kFlickCancelTime = 0.3f;   // seconds
    static constexpr float kMaxAccel = 3600;

    void AccelerateAutoRotation(float amount);
    bool IsRotating() const { return autoRotation && autoRotation->IsRotating(); }

    // The touch callbacks (the collider's pointer calls them; tests may too). Positions in pixels.
    void OnTouchDown(rt::Vec2 screen);
    void OnTouchDrag(rt::Vec2 screen);
    void OnTouchUp(rt::Vec2 screen);

    // Degrees the turntable turns for a touch moving between two screen points (positive
    // clockwise seen from above); 0 when either ray misses the turntable's plane.
    float RotationAngle(rt::Vec2 from, rt::Vec2 to) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { _pointer.Reset(); }

private:
    void SetLastMousePosition(rt::Vec2 p);
    bool HitPlane(rt::Vec2 screen, rt::Vec3& point) const;
    rt::Vec3 Pivot() const;
    void UpdateDragged(rt::Vec2 screen);

    bool _isRotationStoppedOnMouseDown = false;
    bool _isMousePressed = false;
    bool _isMouseDragged = false;
    float _elaplsedTimeFromLastMousePositionSet = 0;
    rt::Vec2 _startMousePosition{0, 0};
    rt::Vec2 _lastMousePosition{0, 0};
    rt::Ref<rt::Collider> _collider;
    float _xzPlaneHeight = 0;  // the horizontal plane of the turntable
    ColliderPointer _pointer;
};

}  // namespace sushi
