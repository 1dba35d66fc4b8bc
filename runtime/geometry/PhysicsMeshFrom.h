#pragma once
#include <memory>

#include "runtime/physics/PhysicsMesh.h"
#include "runtime/render/Mesh.h"

namespace rt {

// The triangles of a render mesh (all sub-meshes, both UV sets) for a mesh collider.
std::shared_ptr<PhysicsMesh> PhysicsMeshFrom(const Mesh& mesh);

}  // namespace rt
