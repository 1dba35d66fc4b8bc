/*
 * Poses a mesh on the CPU. BakeMesh blends bone matrices per vertex and writes a complete mesh;
 * DrawnMesh bakes into the private _posed mesh on each call and returns it, or returns the shared
 * mesh when there is nothing to skin. localBounds follows the last bake, so before the first one
 * it gives the unposed bounds.
 */
#include "runtime/render/SkinnedMeshRenderer.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace rt {

// The output must be a different mesh from the shared one: it is cleared before the remaining
// arrays are read from the source.
bool SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    const Mesh* src = sharedMesh();
    if (!src) {
        Log::Warning("SkinnedMeshRenderer {}: BakeMesh without a mesh", gameObject()->name());
        return false;
    }
    const auto& weights = src->boneWeights();
    const auto& binds = src->bindposes();
    const size_t n = src->vertices().size();
    bool skinned = !weights.empty() && !bones.empty();
    if (skinned && binds.size() != bones.size()) {
        Log::Warning("SkinnedMeshRenderer {}: {} bones for {} bind poses; baked unposed", gameObject()->name(),
                     bones.size(), binds.size());
        skinned = false;
    }

    std::vector<Mat4> skin;
    if (skinned) {
        Mat4 toLocal = transform()->worldToLocalMatrix();
        skin.resize(bones.size());
        for (size_t b = 0; b < bones.size(); ++b) {
            // A bone that is gone holds its vertices where the bind pose put them.
            Transform* t = bones[b].get();
            // Read from right to left: the bind pose takes a vertex from mesh space to the bone's
            // space, the bone takes it to the world, and toLocal brings it back to this renderer's
            // space.
            skin[b] = t ? toLocal * t->localToWorldMatrix() * binds[b] : Mat4(1.0f);
        }
    }

    std::vector<Vec3> pos(src->vertices());
    std::vector<Vec3> nrm(src->normals());
    if (skinned) {
        for (size_t i = 0; i < n; ++i) {
            const BoneWeight& w = weights[i];
            Mat4 m(0.0f);
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                int bi = w.boneIndex[k];
                if (w.weight[k] <= 0 || bi < 0 || static_cast<size_t>(bi) >= skin.size()) continue;
                m += skin[static_cast<size_t>(bi)] * w.weight[k];
                total += w.weight[k];
            }
            if (total <= 0) continue;
            // Skipped influences would shrink the vertex towards the origin, so the sum is scaled
            // back to one. With usable weights 0.5 and 0.3 the total is 0.8, and they count as
            // 0.625 and 0.375.
            m /= total;
            pos[i] = Vec3(m * Vec4(pos[i], 1.0f));
            if (i < nrm.size()) {
                Vec3 v = glm::mat3(m) * nrm[i];
                float len = glm::length(v);
                // A normal squashed to almost no length cannot be normalised, so the source normal
                // stays.
                nrm[i] = len > 1e-12f ? v / len : nrm[i];
            }
        }
    }

    out.Clear();
    out.set_vertices(std::move(pos));
    out.set_normals(std::move(nrm));
    out.set_uv(src->uv());
    out.set_uv2(src->uv2());
    out.set_colors(src->colors());
    out.set_tangents(src->tangents());
    out.set_subMeshCount(src->subMeshCount());
    for (int s = 0; s < src->subMeshCount(); ++s) out.SetTriangles(src->GetTriangles(s), s, false);
    out.RecalculateBounds();
    return true;
}

const Mesh* SkinnedMeshRenderer::DrawnMesh() {
    if (!sharedMesh()) return nullptr;
    if (sharedMesh()->boneWeights().empty() || bones.empty()) return sharedMesh();
    if (!_posed) _posed = std::make_unique<Mesh>();
    if (!BakeMesh(*_posed)) return sharedMesh();
    return _posed.get();
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (_posed) return _posed->bounds();
    return sharedMesh() ? sharedMesh()->bounds() : Bounds();
}

RT_REGISTER_COMPONENT(SkinnedMeshRenderer);

}  // namespace rt
