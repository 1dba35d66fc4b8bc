/*
 * Manages a renderer's material slots and its world box. Slots hold references to materials, which
 * may be shared assets or private copies owned by _instances; asking for a material through
 * Instance swaps the slot from the first to the second.
 */
#include "runtime/render/Renderer.h"

#include <cmath>

#include "runtime/core/Transform.h"

namespace rt {

Material* Renderer::sharedMaterial() const {
    return sharedMaterialList.empty() ? nullptr : sharedMaterialList[0].get();
}

void Renderer::set_sharedMaterial(Material* m) {
    if (sharedMaterialList.empty()) sharedMaterialList.resize(1);
    sharedMaterialList[0] = m;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (auto& m : sharedMaterialList) out.push_back(m.get());
    return out;
}

void Renderer::set_sharedMaterials(const std::vector<Material*>& m) {
    sharedMaterialList.assign(m.begin(), m.end());
}

// Null for a missing or empty slot. Two slots sharing one asset each get their own copy.
Material* Renderer::Instance(size_t slot) {
    if (slot >= sharedMaterialList.size()) return nullptr;
    Material* shared = sharedMaterialList[slot].get();
    if (!shared) return nullptr;
    for (auto& own : _instances)
        if (own.get() == shared) return shared;  // already this renderer's copy
    auto copy = std::make_unique<Material>(*shared);
    copy->set_name(shared->name() + " (Instance)");
    Material* raw = copy.get();
    _instances.push_back(std::move(copy));
    sharedMaterialList[slot] = raw;
    return raw;
}

Material* Renderer::material() { return Instance(0); }

// Slots and ownership must move together, or `to` would refer to copies that die with this
// renderer. Copies `to` already owns are kept.
void Renderer::HandOverMaterialsTo(Renderer& to) {
    if (&to == this) return;
    to.sharedMaterialList = sharedMaterialList;
    for (auto& own : _instances) to._instances.push_back(std::move(own));
    _instances.clear();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterialList.size(); ++i) out.push_back(Instance(i));
    return out;
}

// Sums absolute matrix entries to get the enclosing box without visiting corners: a unit extent
// turned 45 degrees about Y gives 0.707 + 0.707 = 1.414 in x.
Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    Bounds out;
    out.center = Vec3(m * Vec4(local.center, 1.0f));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.extents[i] += std::abs(m[j][i]) * local.extents[j];
    return out;
}

Bounds Renderer::bounds() const { return TransformBounds(localBounds(), transform()->localToWorldMatrix()); }

}  // namespace rt
