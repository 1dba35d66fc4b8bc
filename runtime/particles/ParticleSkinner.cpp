/*
 * Binds a renderer's mesh to the clusters of a soft body and moves it by posing one bone object
 * per cluster. UpdateBones drives it all: it calls Bind until that succeeds, then copies cluster
 * poses onto the bones. Bind swaps a weighted copy of the mesh and new bones into the renderer,
 * keeping the old ones. Detach puts those back, while OnDestroy leaves a baked mesh behind.
 */
#include "runtime/particles/ParticleSkinner.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/particles/ParticleWorld.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/render/RuntimeMeshes.h"

namespace rt {

ParticleSkinner::ParticleSkinner() = default;
ParticleSkinner::~ParticleSkinner() = default;

void ParticleSkinner::OnLiveChanged(bool live) {
    if (auto* w = ParticleWorld::Find()) w->SetSkinnerLive(this, live);
}

// Returns false before changing anything when the renderer, body, solver, clusters or vertices are
// not there yet, so UpdateBones can simply try again on its next call.
bool ParticleSkinner::Bind() {
    SkinnedMeshRenderer* r = skinnedRenderer.get();
    if (!r) r = GetComponent<SkinnedMeshRenderer>();
    SoftBody* body = softBody.get();
    if (!body) body = GetComponent<SoftBody>();
    if (!r || !body || !body->solver() || body->clusters().empty()) return false;
    Mesh* src = r->sharedMesh();
    if (!src || src->vertexCount() == 0) return false;
    skinnedRenderer = r;
    softBody = body;
    _source = src;
    // The floor keeps the division by this value in UpdateBones finite.
    _boundAtScale = std::max(body->followedScale(), 1e-6f);

    const auto& clusters = body->clusters();
    const Mat4 rendererToWorld = r->transform()->localToWorldMatrix();
    _skinned = std::make_unique<Mesh>(*src);
    _skinned->set_name(src->name() + " (skinned)");
    // Each vertex follows its nearest clusters, weighted by inverse squared distance.
    const int per = std::clamp(bonesPerVertex, 1, 4);
    std::vector<BoneWeight> weights(static_cast<size_t>(src->vertexCount()));
    std::vector<std::pair<float, int>> near(clusters.size());
    for (size_t v = 0; v < weights.size(); ++v) {
        // Cluster centres are in world space, so vertices are brought there before distances are
        // measured.
        Vec3 p = Vec3(rendererToWorld * Vec4(src->vertices()[v], 1));
        for (size_t c = 0; c < clusters.size(); ++c) {
            Vec3 d = p - clusters[c].center;
            // Refilled for every vertex, because the partial sort below reorders the list. Equal
            // distances fall to the lower cluster index.
            near[c] = {glm::dot(d, d), static_cast<int>(c)};
        }
        size_t take = std::min(static_cast<size_t>(per), near.size());
        std::partial_sort(near.begin(), near.begin() + static_cast<long>(take), near.end());
        float total = 0;
        BoneWeight w;
        for (size_t k = 0; k < take; ++k) {
            w.boneIndex[k] = near[k].second;
            // The small term keeps a vertex lying exactly on a centre finite. Squared distances
            // 0.01 and 0.04 give about 99.0 and 24.9, which normalise to about 0.80 and 0.20.
            w.weight[k] = 1.0f / (near[k].first + 1e-4f);
            total += w.weight[k];
        }
        for (size_t k = 0; k < take; ++k) w.weight[k] /= total;
        weights[v] = w;
    }
    _skinned->set_boneWeights(std::move(weights));
    std::vector<Mat4> binds;
    std::vector<Ref<Transform>> bones;
    _boneObjects.clear();
    for (size_t c = 0; c < clusters.size(); ++c) {
        GameObject* b = GameObject::Create(gameObject()->name() + " cluster " + std::to_string(c), gameObject()->scene());
        b->transform()->SetPositionAndRotation(clusters[c].center, clusters[c].rotation);
        // Needs the bone already placed: bone pose times bind pose then gives back the renderer's
        // own matrix, so the mesh keeps its shape at the moment of binding.
        binds.push_back(b->transform()->worldToLocalMatrix() * rendererToWorld);
        bones.emplace_back(b->transform());
        _boneObjects.emplace_back(b);
    }
    _skinned->set_bindposes(std::move(binds));
    _previousBones = r->bones;
    r->bones = std::move(bones);
    // The renderer gets a plain pointer to a mesh this component owns, so it must be handed
    // another mesh before this one goes away.
    r->set_sharedMesh(_skinned.get());
    _bound = true;
    return true;
}

void ParticleSkinner::UpdateBones() {
    if (!isActiveAndEnabled()) return;
    if (!_bound && !Bind()) return;
    SoftBody* body = softBody.get();
    if (!body || !body->solver()) return;
    const auto& clusters = body->clusters();
    for (size_t c = 0; c < clusters.size() && c < _boneObjects.size(); ++c)
        if (GameObject* b = _boneObjects[c].get()) {
            // A body bound at scale 0.5 and now followed at 1.0 gives its bones scale 2.
            b->transform()->SetPositionAndRotation(clusters[c].center, clusters[c].rotation);
            // The mesh was bound at the body's first size; it grows with the rest shapes.
            b->transform()->set_localScale(Vec3(body->followedScale() / _boundAtScale));
        }
}

bool ParticleSkinner::BakeMesh(Mesh& out) const {
    SkinnedMeshRenderer* r = skinnedRenderer.get();
    return r && r->BakeMesh(out);
}

void ParticleSkinner::Detach() {
    SkinnedMeshRenderer* r = skinnedRenderer.get();
    if (_bound && r) {
        r->bones = _previousBones;
        r->set_sharedMesh(_source.get());
    }
    for (auto& b : _boneObjects)
        if (GameObject* g = b.get()) Destroy(g);
    _boneObjects.clear();
    _bound = false;
    skinnedRenderer = nullptr;
}

void ParticleSkinner::OnDestroy() {
    // The renderer keeps the last pose: it is frozen into a mesh of its own, so a bake after the
    // skinner is gone still shows the settled shape.
    SkinnedMeshRenderer* r = skinnedRenderer.get();
    if (_bound && r && !r->IsDestroyed()) {
        Mesh* frozen = RuntimeMeshes::Create(_source ? _source->name() + " (posed)" : "posed");
        // The bake reads the bones, so it has to come before they are destroyed below. Its
        // vertices already hold the pose, hence the cleared weights, bind poses and bones.
        if (r->BakeMesh(*frozen)) {
            frozen->set_boneWeights({});
            frozen->set_bindposes({});
            r->bones.clear();
            r->set_sharedMesh(frozen);
        } else {
            RuntimeMeshes::Release(frozen);
            r->bones = _previousBones;
            r->set_sharedMesh(_source.get());
        }
    }
    for (auto& b : _boneObjects)
        if (GameObject* g = b.get()) Destroy(g);
    _boneObjects.clear();
    _bound = false;
}

RT_REGISTER_COMPONENT(ParticleSkinner);

}  // namespace rt
