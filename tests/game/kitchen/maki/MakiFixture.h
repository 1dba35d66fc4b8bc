#pragma once
#include "game/app/AppConst.h"
#include "game/kitchen/maki/MakiNeta.h"
#include "runtime/core/GameObject.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"

namespace sushi::maki_test {

inline rt::Mesh* BoxMesh(const rt::Vec3& size) { return rt::RuntimeMeshes::Adopt(rt::Primitives::Box(size)); }

// A box of the given size with a mesh, a renderer and a box collider.
inline rt::GameObject* Block(const char* name, const rt::Vec3& size, const rt::Vec3& at = {0, 0, 0}) {
    auto* go = rt::GameObject::Create(name);
    go->AddComponent<rt::MeshFilter>()->set_sharedMesh(BoxMesh(size));
    go->AddComponent<rt::MeshRenderer>();
    go->AddComponent<rt::BoxCollider>()->set_size(size);
    go->transform()->set_position(at);
    return go;
}

// A filling piece: a box with a MakiNeta, under `parent` when given.
inline MakiNeta* Piece(const rt::Vec3& size, rt::Transform* parent = nullptr,
                       SushiConfig::MakiNetaType type = SushiConfig::MakiNetaType::Salmon) {
    rt::GameObject* go = Block("Piece", size);
    go->set_tag(AppConst::TAG_NETA);
    if (parent) go->transform()->SetParent(parent, false);
    auto* neta = go->AddComponent<MakiNeta>();
    neta->netaType = type;
    return neta;
}

// A slice of a roll lying along x whose pivot stays at the roll's: its mesh is offset by `offsetX`.
inline rt::GameObject* Slice(float offsetX, float rollX = 0) {
    auto* go = rt::GameObject::Create("Slice");
    std::unique_ptr<rt::Mesh> mesh = rt::Primitives::Box({0.4f, 1, 1});
    std::vector<rt::Vec3> moved = mesh->vertices();
    for (auto& v : moved) v.x += offsetX;
    mesh->set_vertices(std::move(moved));
    mesh->RecalculateBounds();
    go->AddComponent<rt::MeshFilter>()->set_sharedMesh(rt::RuntimeMeshes::Adopt(std::move(mesh)));
    go->AddComponent<rt::MeshRenderer>();
    go->AddComponent<rt::Rigidbody>();
    go->AddComponent<rt::MeshSplitter>();
    go->transform()->set_position({rollX, 0, 0});
    return go;
}

}  // namespace sushi::maki_test
