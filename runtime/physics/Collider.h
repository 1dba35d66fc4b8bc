#pragma once
#include <memory>

#include "runtime/core/Bounds.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace rt {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

// A shape in the physics scene. Without a body of its own or above it, it stands still (static);
// under a body it is part of that body's shape. A trigger reports overlaps instead of colliding.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void set_isTrigger(bool value);

    // The body this collider moves with (on this object or above it), if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty while the collider is not in the physics scene.
    Bounds bounds() const;

    static void Describe(Fields<Collider>& f) { f.Field("isTrigger", &Collider::_isTrigger); }

protected:
    void OnLiveChanged(bool live) override;

    // The shape for a collider of world scale `scale`, centred on the collider's centre. Null (and
    // a logged reason) when it cannot have one. `onMovingBody` is set for non-kinematic bodies.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onMovingBody) = 0;
    // Where the shape's centre sits in the object's own space.
    virtual Vec3 shapeCenter() const { return Vec3(0, 0, 0); }
    // Fills triangle index and texture coordinates of a hit on this collider (mesh colliders).
    virtual void FillHitDetail(RaycastHit& hit, int bulletTriangle, const Vec3& rayOrigin, const Vec3& rayDir) const {
        (void)hit, (void)bulletTriangle, (void)rayOrigin, (void)rayDir;
    }
    // Closed convex shapes: a ray that starts inside one does not hit it.
    virtual bool IsClosedConvex() const { return true; }
    // Whether the shape differs between moving bodies and others.
    virtual bool DependsOnMotion() const { return false; }

    // Subclasses call this when a setting of the shape changed.
    void ShapeChanged();
    // Takes the collider out of the physics scene now (destructors of subclasses whose shape
    // reads their own data call it first).
    void LeaveWorld();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool _isTrigger = false;

    // Physics-scene bookkeeping, owned by PhysicsWorld.
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // its own object: static colliders and triggers
    Rigidbody* _body = nullptr;                  // body it moves with
    Rigidbody* _compoundOf = nullptr;            // body whose shape holds _shape
    Vec3 _builtScale{0, 0, 0};
    bool _builtMoving = false;
    bool _shapeStale = true;
    Vec3 _relPos{0, 0, 0};  // pose relative to the body, when part of one
    Quat _relRot{1, 0, 0, 0};
    uint64_t _syncedVersion = 0;
    // Whether a behaviour on this object or its body's would hear a contact, as of a version of
    // the engine's behaviours and this body.
    uint64_t _heardVersion = 0;
    const Rigidbody* _heardBody = nullptr;
    bool _heard = false;
    bool _registered = false;
    bool _dirty = false;
    uint64_t _poseCheck = 0;  // the pose sync that last took it up
};

}  // namespace rt
