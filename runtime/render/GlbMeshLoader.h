#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "runtime/render/Mesh.h"

namespace rt {

// Reads the first mesh of a glTF binary (.glb): positions, normals, two texture-coordinate sets,
// one sub-mesh per primitive, bounds. glTF is right-handed; the mesh comes out in our left-handed
// frame (x mirrored, triangles rewound) so its faces keep pointing outwards. A file that is not a
// sound .glb is refused: none, with `error` saying why.
std::unique_ptr<Mesh> LoadGlbMesh(std::string_view bytes, const std::string& name, std::string* error);

}  // namespace rt
