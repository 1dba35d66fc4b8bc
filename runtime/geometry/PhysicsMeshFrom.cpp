/*
 * Flattens a render mesh into collider data: one vertex list, the triangles of its sub-meshes
 * joined end to end, and a UV set where it has one entry per vertex.
 */
#include "runtime/geometry/PhysicsMeshFrom.h"

namespace rt {

std::shared_ptr<PhysicsMesh> PhysicsMeshFrom(const Mesh& mesh) {
    auto out = std::make_shared<PhysicsMesh>();
    out->positions = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        for (int i : mesh.GetTriangles(s)) out->indices.push_back(static_cast<uint32_t>(i));
    if (mesh.uv().size() == mesh.vertices().size()) out->uv0 = mesh.uv();
    if (mesh.uv2().size() == mesh.vertices().size()) out->uv1 = mesh.uv2();
    return out;
}

}  // namespace rt
