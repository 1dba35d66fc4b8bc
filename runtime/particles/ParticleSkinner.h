#pragma once
#include <memory>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Mesh.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace rt {

class SoftBody;

// Skins the mesh of a skinned renderer to a soft body's clusters: one bone per cluster, each
// vertex weighted to its nearest clusters, the bones posed from the clusters after every solver
// step. The renderer keeps drawing (and can bake) the posed mesh; the source mesh is never
// touched, and `Detach` gives the renderer its source mesh back.
class ParticleSkinner : public Component {
public:
    Ref<SkinnedMeshRenderer> skinnedRenderer;  // serialized: defaults to the one on this object
    Ref<SoftBody> softBody;                    // serialized: defaults to the one on this object
    int bonesPerVertex = 4;                    // serialized

    ParticleSkinner();
    ~ParticleSkinner() override;

    static void Describe(Fields<ParticleSkinner>& f) {
        f.Field("skinnedRenderer", &ParticleSkinner::skinnedRenderer)
            .Field("softBody", &ParticleSkinner::softBody)
            .Field("bonesPerVertex", &ParticleSkinner::bonesPerVertex);
    }

    bool isBound() const { return _bound; }
    // The mesh the renderer had before skinning.
    Mesh* sourceMesh() const { return _source.get(); }
    // Stops driving the renderer and gives it back its source mesh; bones stay where they are.
    void Detach();
    // Writes the current pose into `out` (reused from bake to bake): the renderer's BakeMesh.
    bool BakeMesh(Mesh& out) const;

    // The solver's side: bind on first use, then pose the bones.
    void UpdateBones();

protected:
    void OnLiveChanged(bool live) override;
    void OnDestroy() override;

private:
    bool Bind();

    bool _bound = false;
    float _boundAtScale = 1.0f;
    Ref<Mesh> _source;
    std::unique_ptr<Mesh> _skinned;
    std::vector<Ref<GameObject>> _boneObjects;
    std::vector<Ref<Transform>> _previousBones;
};

}  // namespace rt
