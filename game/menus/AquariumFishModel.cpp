/*
 * On start, a fish model collects the drawable parts at and below it, bakes their vertices into
 * its own local space and joins them into one mesh. Triangles are grouped by material, so sub-mesh
 * i is drawn with entry i of the material list. The result goes to a new filter and renderer on
 * the model's own object. The component owns the joined mesh and the filter gets a bare pointer to
 * it.
 */
#include "game/menus/AquariumFishModel.h"

#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"

namespace sushi {

void AquariumFishModel::Start() {
    if (GetComponent<rt::MeshRenderer>()) return;  // already one mesh
    struct Part {
        rt::GameObject* object;
        const rt::Mesh* mesh;
        rt::Material* material;
        rt::Mat4 matrix;
    };
    std::vector<Part> parts;
    // Going through world space brings a part into the model's frame whatever nesting lies between
    // them.
    const rt::Mat4 toLocal = transform()->worldToLocalMatrix();
    for (rt::MeshRenderer* r : GetComponentsInChildren<rt::MeshRenderer>()) {
        auto* filter = r->GetComponent<rt::MeshFilter>();
        if (!filter || !filter->sharedMesh() || !r->sharedMaterial()) continue;
        parts.push_back({r->gameObject(), filter->sharedMesh(), r->sharedMaterial(), toLocal * r->transform()->localToWorldMatrix()});
    }
    if (parts.size() < 2) return;

    std::vector<rt::Material*> materials;
    std::vector<std::vector<int>> triangles;
    std::vector<rt::Vec3> positions, normals;
    for (const Part& p : parts) {
        // Parts with the same material pointer share a slot: materials A, B, A give slots 0, 1, 0.
        size_t slot = 0;
        while (slot < materials.size() && materials[slot] != p.material) ++slot;
        if (slot == materials.size()) {
            materials.push_back(p.material);
            triangles.emplace_back();
        }
        // A part's indices count from its own first vertex. After a part of 24 vertices the base
        // is 24, so index 3 becomes 27.
        const int base = static_cast<int>(positions.size());
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.matrix)));
        const bool withNormals = p.mesh->normals().size() == p.mesh->vertices().size();
        for (const rt::Vec3& v : p.mesh->vertices()) positions.push_back(rt::Vec3(p.matrix * rt::Vec4(v, 1)));
        for (size_t i = 0; i < p.mesh->vertices().size(); ++i)
            normals.push_back(withNormals ? glm::normalize(normalMatrix * p.mesh->normals()[i]) : rt::Vec3(0, 1, 0));
        for (int sub = 0; sub < p.mesh->subMeshCount(); ++sub)
            for (int i : p.mesh->GetTriangles(sub)) triangles[slot].push_back(base + i);
    }
    _mesh = std::make_unique<rt::Mesh>();
    _mesh->set_name(gameObject()->name());
    _mesh->set_vertices(std::move(positions));
    _mesh->set_normals(std::move(normals));
    _mesh->set_subMeshCount(static_cast<int>(triangles.size()));
    for (size_t i = 0; i < triangles.size(); ++i) _mesh->SetTriangles(std::move(triangles[i]), static_cast<int>(i), false);
    _mesh->RecalculateBounds();

    gameObject()->AddComponent<rt::MeshFilter>()->set_sharedMesh(_mesh.get());
    gameObject()->AddComponent<rt::MeshRenderer>()->set_sharedMaterials(materials);
    // The parts keep their materials alive; they are no longer drawn one by one.
    for (const Part& p : parts) p.object->SetActive(false);
}

RT_REGISTER_COMPONENT(AquariumFishModel);

}  // namespace sushi
