#pragma once
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/render/Mesh.h"

namespace rt {

// Gives the mesh colliders of its object that have no triangles yet those of a render mesh when
// the object wakes, so scene files can author mesh colliders: `mesh`, else the mesh filter's or
// the skinned renderer's mesh on the same object. List it before the colliders it fills, so they
// go live with their shape.
class MeshColliderSource : public Component {
public:
    Ref<Mesh> mesh;  // serialized

    static void Describe(Fields<MeshColliderSource>& f) { f.Field("mesh", &MeshColliderSource::mesh); }

protected:
    void Awake() override;
};

}  // namespace rt
