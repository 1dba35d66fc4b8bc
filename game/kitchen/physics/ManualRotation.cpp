/*
 * Turns pointer phases on the turntable's collider into commands for the AutoRotation. A press
 * stops a spinning table, a drag turns it by the angle the touch sweeps around the pivot, and the
 * release decides between flick, drag and tap. Angles come from casting both screen points onto a
 * horizontal plane at the pivot's height. The press must be accepted first: without
 * _isMousePressed, drag and release do nothing.
 */
#include "game/kitchen/physics/ManualRotation.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"

namespace sushi {

using Dir = AutoRotation::RotationDirection;

void ManualRotation::Awake() {
    _collider = GetComponent<rt::Collider>();
    // The height is taken once here, while RotationAngle reads the pivot afresh each time.
    _xzPlaneHeight = Pivot().y;
}

rt::Vec3 ManualRotation::Pivot() const {
    if (autoRotation)
        if (rt::Transform* table = autoRotation->targetObject.get()) return table->position();
    return transform()->position();
}

void ManualRotation::Update() {
    // Advanced before the poll, so a release sees the time up to and including this frame.
    if (_isMousePressed) _elaplsedTimeFromLastMousePositionSet += rt::Time::deltaTime();
    switch (_pointer.Poll(_collider.get(), targetCamera.get())) {
        case ColliderPointer::Phase::Down: OnTouchDown(_pointer.position()); break;
        case ColliderPointer::Phase::Drag: OnTouchDrag(_pointer.position()); break;
        case ColliderPointer::Phase::Up: OnTouchUp(_pointer.position()); break;
        case ColliderPointer::Phase::None: break;
    }
}

void ManualRotation::AccelerateAutoRotation(float amount) {
    if (AutoRotation* a = autoRotation.get()) a->accel = std::min(a->accel + amount, kMaxAccel);
}

void ManualRotation::SetLastMousePosition(rt::Vec2 p) {
    const rt::Vec2 d = p - _lastMousePosition;
    // A pointer that has not moved leaves the timer running, so it measures how long the finger
    // has been still.
    if (glm::dot(d, d) < 1e-10f) return;
    _lastMousePosition = p;
    _elaplsedTimeFromLastMousePositionSet = 0;
}

void ManualRotation::UpdateDragged(rt::Vec2 screen) {
    // Measured from where the touch began, so a slow drag is a drag too.
    if (!_isMouseDragged && glm::distance(screen, _startMousePosition) > kMouseMoveThreshold) _isMouseDragged = true;
}

void ManualRotation::OnTouchDown(rt::Vec2 screen) {
    if (ColliderPointer::IsOverUI()) return;
    AutoRotation* a = autoRotation.get();
    if (!a) return;
    _isMousePressed = true;
    _isMouseDragged = false;
    // Noted before the rotation is stopped below, because the release needs the state from before
    // the touch.
    _isRotationStoppedOnMouseDown = !a->IsRotating();
    _lastMousePosition = screen;
    _startMousePosition = screen;
    _elaplsedTimeFromLastMousePositionSet = 0;
    // A spinning table keeps its accel, so a flick adds to the current speed; a standing one
    // starts again from the initial speed.
    if (a->IsRotating()) a->StopRotation();
    else a->ResetAcceleration();
}

void ManualRotation::OnTouchDrag(rt::Vec2 screen) {
    if (!_isMousePressed) return;
    AutoRotation* a = autoRotation.get();
    if (!a) return;
    UpdateDragged(screen);
    a->Rotate(RotationAngle(_lastMousePosition, screen));
    SetLastMousePosition(screen);
}

void ManualRotation::OnTouchUp(rt::Vec2 screen) {
    if (!_isMousePressed) return;
    AutoRotation* a = autoRotation.get();
    // Cleared before the null check, so the press ends even if the AutoRotation has gone.
    _isMousePressed = false;
    if (!a) return;
    UpdateDragged(screen);
    const float distance = glm::distance(screen, _startMousePosition);
    // Holding still for longer than 0.3 seconds before letting go cancels the flick. A 200 pixel
    // stroke adds 200 / 5 = 40 degrees per second.
    if (_elaplsedTimeFromLastMousePositionSet <= kFlickCancelTime && distance > kFlickThreshold) {
        // The flick's way round is that of the whole stroke, not of its last (often empty) step.
        const float raised = std::min(a->accel + distance / 5, kMaxAccel);
        a->StartRotation(RotationAngle(_startMousePosition, screen) >= 0 ? Dir::Clockwise : Dir::Anticlockwise);
        // Set after StartRotation, so the raised speed stands whatever that call does to accel.
        a->accel = raised;
    } else if (_isMouseDragged) {
        a->Rotate(RotationAngle(_lastMousePosition, screen));
        a->ResetAcceleration();
        // After a drag the table spins on only if it was spinning when touched.
        if (!_isRotationStoppedOnMouseDown) a->StartRotation(Dir::Clockwise);
    } else {
        // A tap starts a table that stood still; one that was spinning was already stopped by the
        // press.
        if (_isRotationStoppedOnMouseDown) a->StartRotation(Dir::Clockwise);
        a->ResetAcceleration();
    }
}

bool ManualRotation::HitPlane(rt::Vec2 screen, rt::Vec3& point) const {
    const rt::Camera* camera = targetCamera.get();
    if (!camera) camera = rt::Camera::main();
    if (!camera) return false;
    const rt::Ray ray = camera->ScreenPointToRay(rt::Vec3(screen, 0));
    if (std::abs(ray.direction.y) < 1e-6f) return false;
    // For a camera at height 5, a plane at 1 and direction y of -0.5, t is -4 / -0.5 = 8. A
    // negative t means the plane lies behind the ray.
    const float t = (_xzPlaneHeight - ray.origin.y) / ray.direction.y;
    if (t < 0) return false;
    point = ray.GetPoint(t);
    return true;
}

float ManualRotation::RotationAngle(rt::Vec2 from, rt::Vec2 to) const {
    rt::Vec3 a, b;
    if (!HitPlane(from, a) || !HitPlane(to, b)) return 0;
    const rt::Vec3 pivot = Pivot();
    rt::Vec3 da = a - pivot, db = b - pivot;
    da.y = db.y = 0;
    // A touch right at the pivot has no direction to measure from.
    if (glm::length(da) < 1e-6f || glm::length(db) < 1e-6f) return 0;
    da = glm::normalize(da);
    db = glm::normalize(db);
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f)));
    // Moving from +z to +x gives a cross product with positive y, so +90 degrees. The result stays
    // within 180 either way, so a wider sweep reads as the shorter way round.
    return glm::cross(da, db).y > 0 ? angle : -angle;
}

RT_REGISTER_COMPONENT(ManualRotation);

}  // namespace sushi
