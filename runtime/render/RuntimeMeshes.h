#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/render/Mesh.h"

namespace rt {

// Meshes made while the game runs (baked poses, cut pieces, settled slices) that components
// hand to each other by Ref. The engine owns them until they are released, until nothing
// refers to them any more (checked a frame after each scene unload), or until the engine ends.
class RuntimeMeshes : public EngineService {
public:
    RuntimeMeshes();
    ~RuntimeMeshes() override;

    static Mesh* Create(std::string name);
    static Mesh* Adopt(std::unique_ptr<Mesh> mesh);
    // Frees a mesh made here (Refs to it read as null); other meshes are left alone.
    static bool Release(Mesh* mesh);
    static size_t Count();
    // Frees the meshes no serialized field of any object refers to, except those made in this
    // frame or the last (a caller may hold one before handing it on). Returns how many went.
    static size_t ReleaseUnused();

private:
    struct Entry {
        std::unique_ptr<Mesh> mesh;
        int64_t frame = 0;
    };
    std::vector<Entry> _meshes;
    int _unloadedSub = 0;
    int _hook = 0;
    bool _sweepDue = false;
};

}  // namespace rt
