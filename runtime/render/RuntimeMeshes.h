#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/render/Mesh.h"

namespace rt {

// Meshes made while the game runs (baked poses, cut pieces) that components hand to each other
// by Ref: the engine owns them until they are released or the engine ends.
class RuntimeMeshes : public EngineService {
public:
    static Mesh* Create(std::string name);
    static Mesh* Adopt(std::unique_ptr<Mesh> mesh);
    // Frees a mesh made here (Refs to it read as null); other meshes are left alone.
    static bool Release(Mesh* mesh);
    static size_t Count();

private:
    std::vector<std::unique_ptr<Mesh>> _meshes;
};

}  // namespace rt
