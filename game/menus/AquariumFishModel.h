#pragma once
#include <memory>

#include "runtime/core/Behaviour.h"
#include "runtime/render/Mesh.h"

namespace sushi {

// Merges a fish's coloured parts into one mesh with a sub-mesh per material before the first
// frame, so a tank of fish costs one renderer a fish rather than one a fin.
class AquariumFishModel : public rt::Behaviour {
public:
    static void Describe(rt::Fields<AquariumFishModel>&) {}

    const rt::Mesh* combinedMesh() const { return _mesh.get(); }

protected:
    void Start() override;

private:
    std::unique_ptr<rt::Mesh> _mesh;
};

}  // namespace sushi
