#pragma once
#include "runtime/core/LiveRegistry.h"
#include <memory>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Bounds.h"
#include "runtime/render/Material.h"

namespace rt {

class Mesh;

// The world box around a local box after `m` (rotation, scale and translation).
Bounds TransformBounds(const Bounds& local, const Mat4& m);

// Something drawn with materials, one per sub-mesh. `material()` gives this renderer its own copy
// (named "<name> (Instance)") the first time it is asked; `sharedMaterial()` is the asset itself,
// or that copy once made.
class Renderer : public Component {
public:
    std::vector<Ref<Material>> sharedMaterialList;  // serialized as "sharedMaterials"
    int sortingOrder = 0;

    static void Describe(Fields<Renderer>& f) {
        f.Field("sharedMaterials", &Renderer::sharedMaterialList).Field("sortingOrder", &Renderer::sortingOrder);
    }

    Material* sharedMaterial() const;
    void set_sharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    void set_sharedMaterials(const std::vector<Material*>& m);

    // This renderer's own copy of the first material (made on first use; null without one).
    Material* material();
    void set_material(Material* m) { set_sharedMaterial(m); }
    std::vector<Material*> materials();
    // Gives `to` this renderer's materials, its own copies too: they move instead of going with
    // this renderer, so whoever holds them (a paint canvas) keeps them when one renderer
    // replaces another.
    void HandOverMaterialsTo(Renderer& to);

    // World-space box around what is drawn.
    Bounds bounds() const;
    // True while some camera sees it (updated each frame in the render phase).
    bool isVisible() const { return _visible; }

    // The mesh drawn this frame, in this renderer's local space; null draws nothing.
    virtual const Mesh* DrawnMesh() = 0;
    virtual Bounds localBounds() const = 0;

protected:
    friend class RenderSystem;
    Material* Instance(size_t slot);

    std::vector<std::unique_ptr<Material>> _instances;
    bool _visible = false;
    uint64_t _seenInPass = 0;  // the visibility pass that last found it in sight

    void OnLiveChanged(bool live) override { LiveRegistry<Renderer>::Set(this, live); }
};

}  // namespace rt
