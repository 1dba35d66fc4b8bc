#pragma once
#include <cstdint>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

class GunkanNozzleInstantiator;

// The drum under the tank row: turning it (arrow keys, a flick on a tank) scrolls the row, and
// while a topping pours the row slides up out of the way.
class NozzleRotationer : public rt::Behaviour {
public:
    enum class ContainerState : int {
        Idle = 0,
        InitialScrolling = 1,
        ScrollingLeftward = 2,
        ScrollingRightward = 3,
        SlidingIn = 4,
        SlidingOut = 5,
        Hidden = 6,
    };
    enum class ScrollDirection : int { Left = 0, Right = 1 };

    rt::Ref<rt::Transform> nozzleContainer;                   // serialized
    rt::Ref<GunkanNozzleInstantiator> nozzleInstantiator;     // serialized
    rt::Vec3 _torque{0, 1, 0};                                // serialized
    float _torqueAmount = 200;                                // serialized
    float _angleYToContainerX = 45;                           // serialized; drum degrees per unit of travel

    static void Describe(rt::Fields<NozzleRotationer>& f);  // in the source: the two refer to each other

    static constexpr float kSlideHeight = 1;
    static constexpr float kSlideSpeed = 1.5f;

    ContainerState CurrentContainerState() const { return _currentContainerState; }
    float ContainerInitialPositionY() const { return _containerInitialPositionY; }

    void StartContainerSlideIn();
    void StartContainerSlideOut();
    void ScrollToLeft(float rate) { Scroll(ScrollDirection::Left, rate); }
    void ScrollToRight(float rate) { Scroll(ScrollDirection::Right, rate); }
    void Scroll(ScrollDirection direction, float rate);
    void ScrollByDeltaX(float dx);
    void StopScroll();
    void OnNozzleBecomeVisible(int index);
    void OnNozzleBecomeInvisible(int index) { (void)index; }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool IsScrollable() const;
    bool IsTracking() const;
    float DrumAngleY() const;

    rt::Ref<rt::Rigidbody> _rigidbody;
    float _initialAngularDrag = 0;
    float _lastAngleY = 0;
    float _deltaAngleY = 0;
    ContainerState _currentContainerState = ContainerState::Idle;
    float _containerInitialPositionY = 0;  // world y: the slides move in world space
    uint64_t _slideTween = 0;
    // A stop asked in a frame (a touch going down, the space key) waits for the next physics
    // step: a frame may run no step, or several.
    bool _stopRequested = false;
};

}  // namespace sushi
