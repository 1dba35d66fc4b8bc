#pragma once
#include "runtime/render/Renderer.h"

namespace rt {

// Draws the MeshFilter's mesh of its object.
class MeshRenderer : public Renderer {
public:
    static void Describe(Fields<MeshRenderer>& f) {
        auto base = f.template As<Renderer>();
        Renderer::Describe(base);
    }

    const Mesh* DrawnMesh() override;
    Bounds localBounds() const override;
};

}  // namespace rt
