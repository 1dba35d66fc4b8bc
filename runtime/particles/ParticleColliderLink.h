#pragma once
#include <memory>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/ColliderGeometry.h"

namespace rt {

class Collider;
class TriangleGrid;

// Puts a physics collider into every particle solver: particles are pushed out of it and rub
// against it (a moving collider carries them along). `sourceCollider` defaults to the first
// collider on this object. Particles of the same phase pass through it. Mesh colliders can use a
// sampled distance field instead of their triangles (`useDistanceField`: quicker for big meshes,
// a little rounder).
class ParticleColliderLink : public Component {
public:
    ParticleColliderLink();
    ~ParticleColliderLink() override;

    static void Describe(Fields<ParticleColliderLink>& f) {
        f.Field("sourceCollider", &ParticleColliderLink::_source)
            .Field("phase", &ParticleColliderLink::_phase)
            .Field("useDistanceField", &ParticleColliderLink::_useDistanceField)
            .Field("friction", &ParticleColliderLink::friction)
            .Field("thickness", &ParticleColliderLink::thickness);
    }

    float friction = 0.4f;   // serialized
    float thickness = 0.0f;  // serialized: extra skin around the shape

    Collider* sourceCollider() const;
    void SetSourceCollider(Collider* c);
    int phase() const { return _phase; }
    void SetPhase(int phase) { _phase = phase; }
    bool useDistanceField() const { return _useDistanceField; }
    void SetUseDistanceField(bool on);

    // Unique among the live links; stays the same for the link's life. -1 before it goes live.
    int colliderId() const { return _id; }

    // The solvers' view, refreshed once a step.
    const ColliderGeometry& geometry() const { return _geom; }
    // How far the surface moved at a world point since the last step (carries resting particles).
    Vec3 SurfaceMotion(const Vec3& worldPoint) const;
    bool Capture();

protected:
    void OnLiveChanged(bool live) override;

private:
    Ref<Collider> _source;
    int _phase = -1;
    bool _useDistanceField = false;
    int _id = -1;
    ColliderGeometry _geom;
    bool _hasPrevious = false;
    Vec3 _prevPos{0, 0, 0};
    Quat _prevRot{1, 0, 0, 0};
    std::unique_ptr<TriangleGrid> _grid;
    const void* _gridMesh = nullptr;
    bool _gridField = false;
};

}  // namespace rt
