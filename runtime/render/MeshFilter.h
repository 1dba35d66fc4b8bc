#pragma once
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/render/Mesh.h"

namespace rt {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    Ref<Mesh> sharedMeshRef;  // serialized as "sharedMesh"

    static void Describe(Fields<MeshFilter>& f) { f.Field("sharedMesh", &MeshFilter::sharedMeshRef); }

    Mesh* sharedMesh() const { return sharedMeshRef.get(); }
    void set_sharedMesh(Mesh* m) { sharedMeshRef = m; }
    // This filter's own copy of the mesh, made on first use (so edits do not reach other users).
    Mesh* mesh();
    void set_mesh(Mesh* m) { set_sharedMesh(m); }

private:
    std::unique_ptr<Mesh> _own;
};

}  // namespace rt
