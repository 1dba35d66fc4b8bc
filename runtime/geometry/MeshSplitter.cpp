#include "runtime/geometry/MeshSplitter.h"

#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/geometry/CutFaceUvMapper.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/RuntimeMeshes.h"

namespace rt {

void MeshSplitter::Start() {
    _ready = true;
    if (_whenReady) {
        auto fn = std::move(_whenReady);
        _whenReady = nullptr;
        fn();
    }
}

// Runs the callback at once when Start has passed. Before that a single callback is kept: a second
// call replaces the first, and an empty one clears it.
void MeshSplitter::WhenReady(std::function<void()> callback) {
    if (_ready) {
        if (callback) callback();
        return;
    }
    _whenReady = std::move(callback);
}

Mesh* MeshSplitter::mesh() const {
    auto* mf = GetComponent<MeshFilter>();
    return mf ? mf->sharedMesh() : nullptr;
}

// World-space mean of the vertices, not a centre of volume: densely modelled areas and vertices
// doubled at seams pull it their way. Without vertices it is the object's position.
Vec3 MeshSplitter::Center() const {
    const Mesh* m = mesh();
    if (!m || m->vertexCount() == 0) return transform()->position();
    Vec3 sum(0);
    for (const Vec3& v : m->vertices()) sum += v;
    return transform()->TransformPoint(sum / static_cast<float>(m->vertexCount()));
}

namespace {

// Gives a piece object its mesh and a collider shape that fits it.
void FitPiece(GameObject* go, Mesh* mesh) {
    if (auto* mf = go->GetComponent<MeshFilter>()) mf->set_sharedMesh(mesh);
    if (auto* mc = go->GetComponent<MeshCollider>()) mc->set_sharedMesh(PhysicsMeshFrom(*mesh));
    if (auto* bc = go->GetComponent<BoxCollider>()) {
        bc->set_center(mesh->bounds().center);
        bc->set_size(mesh->bounds().size());
    }
    if (auto* sc = go->GetComponent<SphereCollider>()) {
        const Bounds& b = mesh->bounds();
        sc->set_center(b.center);
        // The largest extent becomes the radius, so extents 1, 2 and 0.5 give 2.
        sc->set_radius(std::max(b.extents.x, std::max(b.extents.y, b.extents.z)));
    }
}

// A mesh collider's triangles are not a serialized field, so a copy's colliders below the piece
// (its fillings) come without them: give each the triangles of the collider it copies.
void CopyChildMeshColliders(const GameObject* source, GameObject* copy) {
    const auto from = source->GetComponentsInChildren<MeshCollider>(true);
    const auto to = copy->GetComponentsInChildren<MeshCollider>(true);
    // Colliders are paired by their place in the two lists, which cannot be relied on when the
    // counts differ; the copy is then left as it is.
    if (from.size() != to.size()) return;
    for (size_t i = 0; i < from.size(); ++i)
        if (!to[i]->sharedMesh() && from[i]->sharedMesh()) to[i]->set_sharedMesh(from[i]->sharedMesh());
}

// Splits one object by a world plane into two copies; false (object untouched) when it did not cut.
bool SplitOne(GameObject* go, const SplitPlane& world, std::vector<GameObject*>& out, SplitStatus& status) {
    auto* mf = go->GetComponent<MeshFilter>();
    Mesh* src = mf ? mf->sharedMesh() : nullptr;
    if (!src || !src->isReadable()) {
        status = SplitStatus::BadMesh;
        return false;
    }
    Transform* t = go->transform();
    SplitPlane local;
    local.point = t->InverseTransformPoint(world.point);
    // Normals go through the inverse transpose, so a scaled object is cut where the world plane is.
    Mat4 m = t->localToWorldMatrix();
    // A plane's normal goes from world to local by the transpose of local-to-world: with scale
    // (2,1,1), normal (1,1,0) becomes (2,1,0). Its length does not matter because SplitMesh
    // normalizes it.
    local.normal = Vec3(glm::transpose(m) * Vec4(world.normal, 0));
    CapUvRect uv;
    if (auto* mapper = go->GetComponent<CutFaceUvMapper>()) uv = mapper->rect();
    Mesh* above = RuntimeMeshes::Create(src->name());
    Mesh* below = RuntimeMeshes::Create(src->name());
    SplitResult r = SplitMesh(*src, local, uv, *above, *below);
    status = r.status;
    if (!r.ok()) {
        RuntimeMeshes::Release(above);
        RuntimeMeshes::Release(below);
        return false;
    }
    Transform* parent = t->parent();
    for (Mesh* piece : {above, below}) {
        GameObject* copy = Instantiate(go, parent, false);
        if (!copy) continue;
        copy->set_name(go->name());
        if (!parent) copy->transform()->SetPositionAndRotation(t->position(), t->rotation());
        copy->transform()->set_localScale(t->localScale());
        CopyChildMeshColliders(go, copy);
        FitPiece(copy, piece);
        out.push_back(copy);
    }
    return true;
}

}  // namespace

bool MeshSplitter::Split(const std::vector<SplitPlane>& planes, const BeforeCallback& before, const PiecesCallback& after) {
    if (!_ready) {
        Log::Warning("MeshSplitter {}: Split before it is ready", gameObject()->name());
        return false;
    }
    if (!mesh()) {
        _lastStatus = SplitStatus::BadMesh;
        Log::Warning("MeshSplitter {}: no mesh to split", gameObject()->name());
        return false;
    }
    // Runs before the first copy is made, and also when no plane then cuts the object.
    if (before) before(gameObject());
    std::vector<GameObject*> pieces{gameObject()};
    bool any = false;
    // Each plane works on everything the earlier ones left, so three planes can make up to eight
    // pieces. A piece that is not cut goes on unchanged.
    for (const SplitPlane& plane : planes) {
        std::vector<GameObject*> next;
        for (GameObject* go : pieces) {
            std::vector<GameObject*> made;
            if (SplitOne(go, plane, made, _lastStatus)) {
                any = true;
                next.insert(next.end(), made.begin(), made.end());
                if (go != gameObject()) Destroy(go);  // an intermediate piece
            } else {
                next.push_back(go);
            }
        }
        pieces = std::move(next);
    }
    if (!any) {
        Log::Debug("MeshSplitter {}: not cut ({})", gameObject()->name(), SplitStatusName(_lastStatus));
        return false;
    }
    // Each attempt overwrites _lastStatus, so a later plane that missed would otherwise hide an
    // earlier success.
    _lastStatus = SplitStatus::Split;
    // The original stays whole only if some plane missed every piece; it is replaced either way.
    std::erase(pieces, gameObject());
    Destroy(gameObject());
    if (after) after(pieces);
    return true;
}

bool MeshSplitter::Shatter(const Vec3& point, const PiecesCallback& after) {
    std::vector<SplitPlane> planes;
    for (int i = 0; i < std::max(1, shatterPieces); ++i) {
        // One draw at a time: the order of a call's arguments is the compiler's to choose.
        const float nx = Random::Range(-1.0f, 1.0f);
        const float ny = Random::Range(-1.0f, 1.0f);
        const float nz = Random::Range(-1.0f, 1.0f);
        Vec3 n(nx, ny, nz);
        if (glm::length(n) < 1e-3f) n = Vec3(0, 1, 0);
        planes.push_back({point, glm::normalize(n)});
    }
    return Split(planes, nullptr, after);
}

RT_REGISTER_COMPONENT(MeshSplitter);

}  // namespace rt
