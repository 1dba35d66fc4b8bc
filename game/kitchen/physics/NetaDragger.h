#pragma once
#include "game/kitchen/physics/ColliderPointer.h"
#include "runtime/core/Behaviour.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"

namespace sushi {

class SoftbodySleeper;
class SoftbodyPhaseSetter;

// Carrying a topping slice with the finger: it sags while held, and falls when let go; a quick
// tap drops it over the middle of the rice instead.
class NetaDragger : public rt::Behaviour {
public:
    rt::Ref<rt::Camera> targetCamera;  // serialized

    static void Describe(rt::Fields<NetaDragger>& f) { f.Field("targetCamera", &NetaDragger::targetCamera); }

    static constexpr float kMinDragTimeThreshold = 0.3f;
    static constexpr float kStiffnessWhileDragged = 0.8f;
    static constexpr float kTapGlideSpeed = 3;

    // The touch callbacks (the slice's collider calls them; tests may too). Screen pixels.
    void OnTouchDown(rt::Vec2 screen);
    void OnTouchDrag(rt::Vec2 screen);
    void OnTouchUp(rt::Vec2 screen);
    bool IsDragged() const { return _dragged; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { _pointer.Reset(); }

private:
    rt::Vec3 TouchWorld(rt::Vec2 screen) const;
    void EndDrag();

    rt::Vec3 _screenPoint{0, 0, 0};
    rt::Vec3 _offset{0, 0, 0};
    rt::Ref<rt::Rigidbody> _rigidbody;
    rt::Ref<rt::SoftBody> _softbody;
    rt::Ref<SoftbodySleeper> _sleeper;
    rt::Ref<SoftbodyPhaseSetter> _phaseSetter;
    rt::Ref<rt::Collider> _collider;
    float _initialPositionZ = 0;
    // Unscaled seconds: the slow-motion aid must not turn a drag into a tap.
    double _dragStartTime = 0;
    bool _dragged = false;
    ColliderPointer _pointer;
};

}  // namespace sushi
