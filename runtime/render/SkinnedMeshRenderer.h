#pragma once
#include <vector>

#include "runtime/core/Transform.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Renderer.h"

namespace rt {

// Draws a mesh bent by bones: each vertex follows up to four bones, by weight, from the pose its
// bind matrix records.
class SkinnedMeshRenderer : public Renderer {
public:
    Ref<Mesh> sharedMeshRef;           // serialized as "sharedMesh"
    std::vector<Ref<Transform>> bones;  // one per bind pose
    Ref<Transform> rootBone;

    static void Describe(Fields<SkinnedMeshRenderer>& f) {
        auto base = f.template As<Renderer>();
        Renderer::Describe(base);
        f.Field("sharedMesh", &SkinnedMeshRenderer::sharedMeshRef)
            .Field("bones", &SkinnedMeshRenderer::bones)
            .Field("rootBone", &SkinnedMeshRenderer::rootBone);
    }

    Mesh* sharedMesh() const { return sharedMeshRef.get(); }
    void set_sharedMesh(Mesh* m) { sharedMeshRef = m; }

    // Writes the current pose into `out`, in this renderer's local space (positions and normals;
    // the other arrays and the triangles are copied). False, with a warning, when the skin data
    // does not match the mesh.
    bool BakeMesh(Mesh& out) const;

    const Mesh* DrawnMesh() override;
    Bounds localBounds() const override;

private:
    std::unique_ptr<Mesh> _posed;
};

}  // namespace rt
