#pragma once
#include <memory>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/render/Material.h"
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
    struct Part {
        rt::GameObject* object;
        const rt::Mesh* mesh;
        rt::Material* material;
        rt::Mat4 matrix;
    };
    rt::Mesh* Merge(const std::vector<Part>& parts);

    rt::Ref<rt::Mesh> _mesh;  // shared by the fish of this kind
};

}  // namespace sushi
