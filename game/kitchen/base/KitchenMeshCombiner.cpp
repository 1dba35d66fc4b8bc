/*
 * Bakes the meshes below a root into world space and puts combined objects in their place. Each
 * pass gathers pieces until the next one would break the vertex limit, switches them off, merges
 * them into one new child of the root and then destroys the root's inactive children. Switching
 * off is thus how the gathering step marks pieces for the destroy step. Another pass follows only
 * if a piece did not fit.
 */
#include "game/kitchen/base/KitchenMeshCombiner.h"

#include <string>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {
namespace {

// The mesh is borrowed from the piece's component, so Merge has to run before the pieces are
// destroyed.
struct Entry {
    const rt::Mesh* mesh;
    rt::Mat4 matrix;
};

bool HasMaterialNamed(const std::vector<rt::Material*>& list, const std::string& name) {
    for (const rt::Material* m : list)
        if (m && m->name() == name) return true;
    return false;
}

// Materials are told apart by name alone: of two different ones with the same name, the first met
// is kept.
void TakeMaterials(std::vector<rt::Material*>& list, const rt::Renderer* r) {
    if (!r) return;
    for (rt::Material* m : r->sharedMaterials())
        if (m && !HasMaterialNamed(list, m->name())) list.push_back(m);
}

std::unique_ptr<rt::Mesh> Merge(const std::vector<Entry>& entries) {
    std::vector<rt::Vec3> positions, normals;
    std::vector<rt::Vec2> uv;
    std::vector<int> triangles;
    // Normals and UVs are all or nothing. One mesh without a full set drops them for the whole
    // result, because a partial array would no longer line up with the vertices.
    bool withNormals = true, withUv = true;
    for (const Entry& e : entries) {
        withNormals &= e.mesh->normals().size() == e.mesh->vertices().size();
        withUv &= e.mesh->uv().size() == e.mesh->vertices().size();
    }
    for (const Entry& e : entries) {
        const int base = static_cast<int>(positions.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled,
        // normal (1,1,0) becomes (0.5,1,0), still at right angles to the surface direction
        // (1,-1,0), now (2,-1,0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(e.matrix)));
        for (const rt::Vec3& p : e.mesh->vertices()) positions.push_back(rt::Vec3(e.matrix * rt::Vec4(p, 1)));
        if (withNormals)
            for (const rt::Vec3& n : e.mesh->normals()) normals.push_back(glm::normalize(normalMatrix * n));
        if (withUv) uv.insert(uv.end(), e.mesh->uv().begin(), e.mesh->uv().end());
        // Indices shift past the vertices already merged: after a mesh of 100 vertices, index 3
        // becomes 103.
        for (int i : e.mesh->triangles()) triangles.push_back(base + i);
    }
    auto mesh = std::make_unique<rt::Mesh>();
    mesh->set_name(KitchenMeshCombiner::kCombinedName);
    mesh->set_vertices(std::move(positions));
    if (withNormals) mesh->set_normals(std::move(normals));
    if (withUv) mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

int KitchenMeshCombiner::Combine(rt::Transform* root, const Include& include) {
    int passes = 0;
    while (root && !root->gameObject()->IsDestroyed()) {
        // Counted before anything is gathered, so a root with nothing to merge gives 1 and a null
        // root 0.
        ++passes;
        std::vector<Entry> entries;
        std::vector<rt::Material*> materials;
        int total = 0;
        bool overflowed = false;

        for (auto* r : root->gameObject()->GetComponentsInChildren<rt::SkinnedMeshRenderer>()) {
            if (!r->enabled() || !include(r->gameObject()) || !r->sharedMesh()) continue;
            const int n = r->sharedMesh()->vertexCount();
            // With 60,000 vertices taken, a piece of 10,000 waits for the next pass, while exactly
            // 65,535 still fits. The mesh filters below are tried even after this loop stops
            // early.
            if (total + n > kMaxVertices) {
                overflowed = true;
                break;
            }
            entries.push_back({r->sharedMesh(), r->transform()->localToWorldMatrix()});
            r->gameObject()->SetActive(false);
            TakeMaterials(materials, r);
            total += n;
        }
        bool filtersOverflowed = false;
        for (auto* f : root->gameObject()->GetComponentsInChildren<rt::MeshFilter>()) {
            if (!include(f->gameObject()) || !f->sharedMesh()) continue;
            const int n = f->sharedMesh()->vertexCount();
            if (total + n > kMaxVertices) {
                filtersOverflowed = true;
                break;
            }
            entries.push_back({f->sharedMesh(), f->transform()->localToWorldMatrix()});
            f->gameObject()->SetActive(false);
            TakeMaterials(materials, f->GetComponent<rt::MeshRenderer>());
            total += n;
        }
        // A single mesh too big to ever fit would loop for ever: stop when a pass takes nothing.
        if (entries.empty()) break;

        auto* combined = rt::GameObject::Create(kCombinedName, root->gameObject()->scene());
        combined->transform()->SetParent(root, true);
        combined->set_layer(root->gameObject()->layer());  // lit and seen as the pieces it replaces
        // The vertices are already in world space, so the object must sit at the world origin
        // unrotated, or the root's pose would apply twice.
        combined->transform()->SetPositionAndRotation({0, 0, 0}, rt::Quat(1, 0, 0, 0));
        auto* filter = combined->AddComponent<rt::MeshFilter>();
        rt::Mesh* mesh = filter->mesh();
        *mesh = *Merge(entries);
        rt::Log::Debug("CombinedMesh vertices={} ({})", total, mesh->vertexCount());
        combined->AddComponent<rt::MeshRenderer>()->set_sharedMaterials(materials);

        // Walks a copy of the child list, so destroying children cannot upset the iteration.
        for (rt::Transform* child : std::vector<rt::Transform*>(root->children()))
            if (!child->gameObject()->activeSelf()) rt::Destroy(child->gameObject());

        if (!overflowed && !filtersOverflowed) break;
    }
    return passes;
}

}  // namespace sushi
