#include "game/menus/AquariumFishModel.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RuntimeMeshes.h"

namespace sushi {

namespace {

// Fish of one kind have the same parts in the same places: their merged mesh is made once and
// shared, so a tank opens without merging every fish anew in its first frame. Parts are named
// by handle (slot and generation), so a freed mesh's address reused is never mistaken for it.
struct FishMeshes : rt::EngineService {
    std::map<std::vector<uint64_t>, rt::Ref<rt::Mesh>> merged;
};

uint64_t HandleOf(const rt::Object* o) { return (uint64_t{o->Slot()} << 32) | o->Generation(); }

}  // namespace

void AquariumFishModel::Start() {
    if (GetComponent<rt::MeshRenderer>()) return;  // already one mesh
    std::vector<Part> parts;
    const rt::Mat4 toLocal = transform()->worldToLocalMatrix();
    for (rt::MeshRenderer* r : GetComponentsInChildren<rt::MeshRenderer>()) {
        auto* filter = r->GetComponent<rt::MeshFilter>();
        if (!filter || !filter->sharedMesh() || !r->sharedMaterial()) continue;
        parts.push_back({r->gameObject(), filter->sharedMesh(), r->sharedMaterial(), toLocal * r->transform()->localToWorldMatrix()});
    }
    if (parts.size() < 2) return;

    std::vector<uint64_t> key;
    std::vector<rt::Material*> materials;
    for (const Part& p : parts) {
        key.push_back(HandleOf(p.mesh));
        key.push_back(HandleOf(p.material));
        uint32_t bits[16];
        std::memcpy(bits, &p.matrix[0][0], sizeof bits);
        for (int i = 0; i < 16; i += 2) key.push_back((uint64_t{bits[i]} << 32) | bits[i + 1]);
        if (std::find(materials.begin(), materials.end(), p.material) == materials.end()) materials.push_back(p.material);
    }
    auto& cache = rt::Engine::Current().Service<FishMeshes>().merged;
    rt::Mesh* mesh = cache[key].get();
    if (!mesh) {
        std::erase_if(cache, [](const auto& e) { return !e.second; });  // kinds of a tank since closed
        mesh = Merge(parts);
        cache[key] = mesh;
    }
    _mesh = mesh;
    gameObject()->AddComponent<rt::MeshFilter>()->set_sharedMesh(mesh);
    gameObject()->AddComponent<rt::MeshRenderer>()->set_sharedMaterials(materials);
    // The parts keep their materials alive; they are no longer drawn one by one.
    for (const Part& p : parts) p.object->SetActive(false);
}

rt::Mesh* AquariumFishModel::Merge(const std::vector<Part>& parts) {
    std::vector<rt::Material*> materials;
    std::vector<std::vector<int>> triangles;
    std::vector<rt::Vec3> positions, normals;
    for (const Part& p : parts) {
        size_t slot = 0;
        while (slot < materials.size() && materials[slot] != p.material) ++slot;
        if (slot == materials.size()) {
            materials.push_back(p.material);
            triangles.emplace_back();
        }
        const int base = static_cast<int>(positions.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.matrix)));
        const bool withNormals = p.mesh->normals().size() == p.mesh->vertices().size();
        for (const rt::Vec3& v : p.mesh->vertices()) positions.push_back(rt::Vec3(p.matrix * rt::Vec4(v, 1)));
        for (size_t i = 0; i < p.mesh->vertices().size(); ++i)
            normals.push_back(withNormals ? glm::normalize(normalMatrix * p.mesh->normals()[i]) : rt::Vec3(0, 1, 0));
        for (int sub = 0; sub < p.mesh->subMeshCount(); ++sub)
            for (int i : p.mesh->GetTriangles(sub)) triangles[slot].push_back(base + i);
    }
    rt::Mesh* mesh = rt::RuntimeMeshes::Create(gameObject()->name());
    mesh->set_vertices(std::move(positions));
    mesh->set_normals(std::move(normals));
    mesh->set_subMeshCount(static_cast<int>(triangles.size()));
    for (size_t i = 0; i < triangles.size(); ++i) mesh->SetTriangles(std::move(triangles[i]), static_cast<int>(i), false);
    mesh->RecalculateBounds();
    return mesh;
}

RT_REGISTER_COMPONENT(AquariumFishModel);

}  // namespace sushi
