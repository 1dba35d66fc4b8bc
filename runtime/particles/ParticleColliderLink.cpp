/*
 * Gives particle solvers a snapshot of a physics collider and of how its surface moved. While
 * live, the link is registered with ParticleWorld; Capture refreshes the geometry and keeps the
 * pose from the capture before, and SurfaceMotion compares the two. For mesh colliders it also
 * owns a triangle grid that is reused between captures.
 */
#include "runtime/particles/ParticleColliderLink.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleWorld.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/PhysicsMesh.h"
#include "runtime/physics/TriangleGrid.h"

namespace rt {

ParticleColliderLink::ParticleColliderLink() = default;

ParticleColliderLink::~ParticleColliderLink() {
    if (auto* w = ParticleWorld::Find()) w->RemoveLink(this);
}

void ParticleColliderLink::OnLiveChanged(bool live) {
    auto* w = ParticleWorld::Find();
    if (!w) return;
    if (live) {
        _id = w->AddLink(this);
        // A pose from before the link was disabled must not be read as movement.
        _hasPrevious = false;
    } else {
        w->RemoveLink(this);
    }
}

Collider* ParticleColliderLink::sourceCollider() const {
    if (Collider* c = _source.get()) return c;
    return gameObject() ? GetComponent<Collider>() : nullptr;
}

void ParticleColliderLink::SetSourceCollider(Collider* c) {
    _source = c;
    // The distance between the old and the new collider is not surface motion either.
    _hasPrevious = false;
}

void ParticleColliderLink::SetUseDistanceField(bool on) { _useDistanceField = on; }

bool ParticleColliderLink::Capture() {
    Collider* c = sourceCollider();
    // Saved first, because the capture below overwrites _geom.
    Vec3 oldPos = _geom.position;
    Quat oldRot = _geom.rotation;
    bool had = _hasPrevious && _geom.kind != ColliderGeometry::Kind::None;
    if (!c || !c->isActiveAndEnabled() || c->isTrigger() || !ColliderGeometry::Capture(*c, _geom)) {
        // A missing, inactive or trigger collider leaves empty geometry and no history, so its
        // return starts without a jump.
        _geom = ColliderGeometry();
        _hasPrevious = false;
        return false;
    }
    if (_geom.kind == ColliderGeometry::Kind::Mesh) {
        // The triangle grid (and distance field) is built once per mesh, scale and mode.
        if (!_grid || _gridMesh != _geom.mesh || _grid->builtScale() != _geom.scale || _gridField != _useDistanceField) {
            if (!_grid) _grid = std::make_unique<TriangleGrid>();
            _grid->Build(*_geom.mesh, _geom.scale);
            if (_useDistanceField) _grid->BuildDistanceField(32);
            _gridMesh = _geom.mesh;
            _gridField = _useDistanceField;
        }
        // The geometry only borrows the grid, which this link owns.
        _geom.grid = _grid.get();
    }
    if (had) {
        _prevPos = oldPos;
        _prevRot = oldRot;
    } else {
        // A first capture has nothing to compare with, so both poses are equal and the motion is
        // zero.
        _prevPos = _geom.position;
        _prevRot = _geom.rotation;
    }
    _hasPrevious = true;
    return true;
}

Vec3 ParticleColliderLink::SurfaceMotion(const Vec3& worldPoint) const {
    if (!_hasPrevious) return Vec3(0);
    // Finds the point in the collider's current frame, then places it with the previous pose.
    // After a pure shift of 0.1 along x the result is (0.1, 0, 0); with rotation, points farther
    // from the pivot move farther. Scale changes are not counted.
    Vec3 local = glm::inverse(_geom.rotation) * (worldPoint - _geom.position);
    Vec3 then = _prevPos + _prevRot * local;
    return worldPoint - then;
}

RT_REGISTER_COMPONENT(ParticleColliderLink);

}  // namespace rt
