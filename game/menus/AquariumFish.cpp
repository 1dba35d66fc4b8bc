/*
 * Steers one fish by setting its rigidbody's velocity and turning it to face that velocity. Awake
 * picks the directions and, through SetSwimDirection, the orbit radius that Start needs to place
 * the fish. Update then runs either Swim or Follow, and both finish in TurnToward. Routines
 * started along the way handle blinking, random reversals and the return after a catch, while
 * _isCaught holds all steering back between OnCaught and that return.
 */
#include "game/menus/AquariumFish.h"

#include <algorithm>
#include <cmath>

#include "game/app/AppConst.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Renderer.h"

namespace sushi {

namespace {
constexpr float kTiny = 0.00001f;

bool Finite(const rt::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// The fractions count downward from zeroPoint, so the larger one gives the lower limit and their
// order does not matter. With zeroPoint 10, depth 20 and fractions 0.25 and 0.75 the band is -5 to
// 5.
std::pair<float, float> AquariumFish::DepthBand(float zeroPoint, float depth, float fraction1, float fraction2) {
    return {zeroPoint - std::max(fraction1, fraction2) * depth, zeroPoint - std::min(fraction1, fraction2) * depth};
}

// Puts p on the circle first, then moves it along by an arc of length `speed`, so a fish off its
// orbit is also drawn back to it. From (2, 1, 0) with radius 4 and speed 2, clockwise, the angle
// is 0.5 rad and the goal about (3.51, 1, -1.92).
rt::Vec3 AquariumFish::OrbitGoal(const rt::Vec3& p, float radius, float speed, SwimDirection direction) {
    // A circle of no size has no step along it: stay on the spot rather than divide by zero.
    if (!(radius > kTiny) || !std::isfinite(radius)) return p;
    rt::Vec3 flat{p.x, 0, p.z};
    const float len = glm::length(flat);
    const rt::Vec3 orbit = len < kTiny ? rt::Vec3(0) : flat / len * radius;
    const float angle = static_cast<float>(static_cast<int>(direction)) * speed / radius;
    // Rotation about +Y by `angle` in a left-handed frame: x' = x cos + z sin, z' = -x sin + z cos.
    const float c = std::cos(angle), s = std::sin(angle);
    return {orbit.x * c + orbit.z * s, p.y, -orbit.x * s + orbit.z * c};
}

// The arc cosine covers only 0 to 180, so the sign of z selects the other half: (0, 0, -1) gives
// 360 - 90 = 270. Clockwise swimming lowers this angle and anticlockwise raises it.
float AquariumFish::OrbitAngle(const rt::Vec3& p) {
    rt::Vec3 flat{p.x, 0, p.z};
    const float len = glm::length(flat);
    if (len < kTiny) return 0;
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float cosA = std::clamp(glm::dot(flat / len, rt::Vec3(1, 0, 0)), -1.0f, 1.0f);
    const float a = std::acos(cosA) * rt::math::kRad2Deg;
    return p.z < 0 ? 360 - a : a;
}

// Each direction is tested only against the limit it swims toward, so a fish that has turned back
// but is still outside is not turned again. For a range of 30 to 120, angle 130 has offset 100: 10
// beyond the maximum and 260 before the minimum, so only an anticlockwise fish turns.
bool AquariumFish::ReachesRangeLimit(float angle, SwimDirection direction, float minAngle, float maxAngle) {
    // Measured from the lower limit around the circle, so a range that starts at 0 still holds
    // a fish that crosses it (0.3 below it reads 359.7). The arc outside the range is split at
    // its middle: each half is beyond the limit it borders.
    const float width = maxAngle - minAngle;
    if (!(width < 360)) return false;  // the whole circle: no limit to turn back at
    const float offset = rt::math::Repeat(angle - minAngle, 360);
    const float beyondMax = offset - width;
    const float beforeMin = 360 - offset;
    if (direction == SwimDirection::Anticlockwise) return offset >= width && beyondMax <= beforeMin;
    if (direction == SwimDirection::Clockwise) return offset <= 0 || (offset > width && beforeMin < beyondMax);
    return false;
}

rt::Vec3 AquariumFish::Approach(const rt::Vec3& v, const rt::Vec3& wanted, float t) {
    return v + (wanted - v) * std::clamp(t, 0.0f, 1.0f);
}

void AquariumFish::Awake() {
    _animator = GetComponentInChildren<rt::Animator>();
    _collider = GetComponent<rt::Collider>();
    _rigidbody = GetComponent<rt::Rigidbody>();
    _initialSpeed = speed;
    if (auto* body = _rigidbody.get()) _initialMass = body->mass();
    if (fixedSwimDirection != SwimDirection::None) {
        SetSwimDirection(fixedSwimDirection);
    } else {
        SetSwimDirection(rt::Random::value() < 0.5f ? SwimDirection::Clockwise : SwimDirection::Anticlockwise);
    }
    _verticalDirection = rt::Random::value() < 0.5f ? VerticalDirection::Up : VerticalDirection::Down;
}

// Does nothing for an unchanged direction, so the model is not mirrored twice. Every real change
// also draws a new orbit radius.
void AquariumFish::SetSwimDirection(SwimDirection direction) {
    if (direction == _currentSwimDirection) return;
    const rt::Vec3& k = scaleOnSwimDirectionChanged;
    const bool nearlyZero = glm::length(k) < kTiny;
    // Only mirrors are applied: a factor of zero would collapse the model and its collider for good.
    const bool usable = !nearlyZero && Finite(k) && std::abs(k.x) > kTiny && std::abs(k.y) > kTiny && std::abs(k.z) > kTiny;
    // The unmirrored model stands for clockwise, so a first choice of Clockwise leaves the scale
    // alone. Later reversals multiply again: a factor of (-1, 1, 1) flips x on one turn and
    // restores it on the next.
    if (usable && (direction == SwimDirection::Anticlockwise || _currentSwimDirection != SwimDirection::None))
        transform()->set_localScale(transform()->localScale() * k);
    _currentSwimDirection = direction;
    _currentOrbitRadius = orbitRadius + rt::Random::Range(minOrbitRadiusOffset, maxOrbitRadiusOffset);
}

void AquariumFish::Start() {
    // The band is computed once, so the depth values must be set before Start runs.
    const auto [lo, hi] = DepthBand(WaterDepthZeroPoint, WaterDepth, waterDepth1, waterDepth2);
    _minLocalPositionY = lo;
    _maxLocalPositionY = hi;
    rt::Transform* leader = targetToFollow.get();
    if (followingMode && leader) {
        // A follower begins at its place. The offset is in the leader's axes and is subtracted, so
        // a positive z lies behind the leader.
        transform()->set_position(leader->position() - leader->TransformDirection(targetOffset));
    } else {
        const float height = rt::Random::Range(_minLocalPositionY, _maxLocalPositionY);
        const float theta = rt::Random::Range(MinOrbitAngle, MaxOrbitAngle) * rt::math::kDeg2Rad;
        // Cosine on x and sine on z match OrbitAngle, so the fish starts inside its angle range.
        transform()->set_localPosition({std::cos(theta) * _currentOrbitRadius, height, std::sin(theta) * _currentOrbitRadius});
    }
    if (auto* a = _animator.get()) {
        if (a->HasParameter("Blink")) StartRoutine(BlinkForever());
        if (a->HasParameter("SwimMultiplier")) a->SetFloat("SwimMultiplier", rt::Random::Range(0.7f, 1.3f));
    }
    if (fixedSwimDirection == SwimDirection::None) StartRoutine(ReverseFromTimeToTime());
}

rt::Routine AquariumFish::BlinkForever() {
    for (;;) {
        co_await rt::Seconds(rt::Random::Range(3.0f, 8.0f));
        // The reference is read again after each wait, as the animator may be gone by then.
        if (auto* a = _animator.get()) a->SetTrigger("Blink");
    }
}

rt::Routine AquariumFish::ReverseFromTimeToTime() {
    for (;;) {
        co_await rt::Seconds(rt::Random::Range(10.0f, 60.0f));
        SetSwimDirection(_currentSwimDirection == SwimDirection::Clockwise ? SwimDirection::Anticlockwise
                                                                           : SwimDirection::Clockwise);
    }
}

bool AquariumFish::IsVisible() {
    // The first renderer drawn (the merged model, or the body) stands for the whole fish:
    // asking every fin each frame costs more than the steering it saves.
    const rt::Renderer* renderer = _renderer.get();
    // AquariumFishModel deactivates the parts it merges, so a cached part has to be looked up
    // afresh.
    if (!renderer || !renderer->isActiveAndEnabled()) {
        _renderer = GetComponentInChildren<rt::Renderer>();
        renderer = _renderer.get();
    }
    return renderer && renderer->isVisible();
}

// Counts its calls while the fish is out of sight, so it must be called just once per frame.
bool AquariumFish::ShouldSteer() {
    if (_isCaught) return false;
    if (IsVisible()) {
        _callCount = 0;
        return true;
    }
    // Out of sight a fish steers on every eleventh frame only.
    if (_callCount < _thinningCount) {
        ++_callCount;
        return false;
    }
    _callCount = 0;
    return true;
}

void AquariumFish::Update() {
    const bool visible = IsVisible();
    if (!ShouldSteer()) return;
    ++_steeredFrames;
    // A follower whose leader is gone swims an orbit of its own.
    if (followingMode && targetToFollow) {
        Follow();
    } else {
        Swim(!visible);
    }
}

void AquariumFish::Swim(bool thinned) {
    rt::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    const float step = rt::Time::fixedDeltaTime();
    rt::Transform* t = transform();
    const rt::Vec3 p = t->localPosition();

    // Turning comes before the goal is computed, so this step already leads back into the range.
    if (RestrictOrbitRange &&
        ReachesRangeLimit(OrbitAngle(p), _currentSwimDirection, MinOrbitAngle, MaxOrbitAngle)) {
        SetSwimDirection(_currentSwimDirection == SwimDirection::Clockwise ? SwimDirection::Anticlockwise
                                                                           : SwimDirection::Clockwise);
    }
    const rt::Vec3 goal = OrbitGoal(p, _currentOrbitRadius, speed, _currentSwimDirection);
    // The goal is in the tank's space; the body moves in the world's.
    rt::Vec3 wanted = goal - p;
    if (rt::Transform* parent = t->parent()) wanted = parent->TransformVector(wanted);
    rt::Vec3 v = Approach(body->velocity(), wanted, step);

    // Only a fish still heading outward is turned, so one beyond the limit does not flip on every
    // step.
    if (_verticalDirection == VerticalDirection::Up && p.y >= _maxLocalPositionY) {
        _verticalDirection = VerticalDirection::Down;
        v.y = 0;
    } else if (_verticalDirection == VerticalDirection::Down && p.y <= _minLocalPositionY) {
        _verticalDirection = VerticalDirection::Up;
        v.y = 0;
    }
    // This amount is added to the vertical speed at each step and changes slowly, which softens
    // the turn. With maxVerticalAccel 0.001 and a step of 0.02 it takes 50 steps to fall from the
    // limit to zero.
    _verticalAccel += maxVerticalAccel * step * static_cast<float>(static_cast<int>(_verticalDirection));
    _verticalAccel = std::clamp(_verticalAccel, -std::abs(maxVerticalAccel), std::abs(maxVerticalAccel));
    v.y += _verticalAccel;

    // A thinned fish is out of sight, so it skips the cost of the ray.
    if (!thinned) {
        // One draw at a time: the order of a call's arguments is the compiler's to choose.
        const float spreadX = rt::Random::Range(-0.4f, 0.4f);
        const float spreadY = rt::Random::Range(-0.4f, 0.4f);
        const rt::Vec3 dir = t->TransformDirection(glm::normalize(rt::Vec3(spreadX, spreadY, 1.0f)));
        rt::RaycastHit hit;
        if (rt::Physics::Raycast(t->position(), dir, hit, kAvoidRayLength) && hit.collider &&
            hit.collider != _collider.get() && hit.collider->CompareTag(AppConst::TAG_FISH)) {
            const rt::Vec3 right = t->right();
            // Swerve to the side opposite the ray's lean.
            const rt::Vec3 side = glm::dot(dir, right) > 0 ? -right : right;
            v += side * speed * step;
        }
    }
    // A non-finite velocity is dropped, so the body keeps its last one.
    if (!Finite(v)) return;
    body->set_velocity(v);
    TurnToward(v, step);
}

void AquariumFish::Follow() {
    rt::Rigidbody* body = _rigidbody.get();
    rt::Transform* leader = targetToFollow.get();
    if (!body || !leader) return;
    rt::Transform* t = transform();
    const rt::Vec3 pos = t->position();
    const rt::Vec3 worldOffset = leader->TransformDirection(targetOffset);
    rt::Vec3 goal = leader->position() - worldOffset;
    const bool sameWay = glm::dot(leader->forward(), t->forward()) >= 0;
    // When both swim the same way and the place is already behind the follower, it aims for the
    // mirrored place across the leader rather than turning round.
    if (sameWay && glm::dot(goal - pos, t->forward()) < 0) {
        goal = leader->position() + worldOffset;
    } else if (!sameWay && fixedSwimDirection != SwimDirection::None) {
        t->set_localScale(leader->localScale());
    }
    rt::Vec3 d = followingZeal * (goal - pos);
    const float third = glm::length(d) / 3;
    // Caps the wanted velocity at three times `speed`: with speed 5, a length of 30 gives third 10
    // and is halved to 15.
    if (third > speed && third > kTiny) d *= speed / third;
    const rt::Vec3 v = Approach(body->velocity(), d, rt::Time::deltaTime());
    if (!Finite(v)) return;
    body->set_velocity(v);
    TurnToward(v, rt::Time::deltaTime());
}

void AquariumFish::TurnToward(rt::Vec3 velocity, float dt) {
    rt::Rigidbody* body = _rigidbody.get();
    // A fish that does not pitch looks along the level part of its course.
    if (body && rt::HasFlag(body->constraints(), rt::RigidbodyConstraints::FreezeRotationX)) velocity.y = 0;
    // A fish at a standstill keeps its heading: there is nothing to turn toward.
    if (glm::length(velocity) < 0.0001f) return;
    const rt::Vec3 heading = glm::normalize(velocity);
    rt::Transform* t = transform();
    const rt::Quat target = rt::math::LookRotation(heading, rt::Vec3(0, 1, 0));
    // The turn rate is half the speed but at least 2, so slow fish still come round: speed 5 with
    // dt 0.02 turns 5% of the way.
    const float factor = std::clamp(dt * std::max(speed * 0.5f, 2.0f), 0.0f, 1.0f);
    t->set_rotation(glm::normalize(glm::slerp(t->rotation(), target, factor)));
}

void AquariumFish::OnCaught() {
    _isCaught = true;
    rt::Transform* t = transform();
    // Recorded before the leap moves the fish, since the return is worked out from it.
    _caughtLocalPosition = t->localPosition();
    // A kinematic body leaves the movement to the tween.
    if (auto* body = _rigidbody.get()) body->set_isKinematic(true);
    const float x = _currentSwimDirection == SwimDirection::Clockwise ? 5.0f : -5.0f;
    rt::Tween::MoveBy(gameObject(), {x, 50, 0}, 0.4f).SetEase(rt::Ease::InSine);
    StartRoutine(ReleaseAfterCatch());
}

// Negating x and z is half a turn about the tank's axis: a fish caught at (3, -2, 1) returns at
// (-3, -2, -1). The wait must outlast the leap, or the tween would still be moving the fish after
// it was put back.
rt::Routine AquariumFish::ReleaseAfterCatch() {
    co_await rt::Seconds(kReleaseSeconds);
    _isCaught = false;
    transform()->set_localPosition({-_caughtLocalPosition.x, _caughtLocalPosition.y, -_caughtLocalPosition.z});
    if (auto* body = _rigidbody.get()) body->set_isKinematic(false);
}

RT_REGISTER_COMPONENT(AquariumFish);

}  // namespace sushi
