/*
 * Draws a translucent box over an object's bounds each frame, as a debugging aid. LateUpdate asks
 * TryGetBounds for the box and, when there is one, stretches the shared unit box to it; without
 * one, nothing is drawn that frame.
 */
#include "game/util/DrawBounds.h"

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Collider.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/Renderer.h"

namespace sushi {
namespace {

// One unit box and one material for every overlay of the run.
const rt::Mesh& UnitBox() {
    // Made on first use and never freed, so the pointer given to DrawMesh stays valid for the
    // whole run.
    static auto* box = rt::Primitives::Box({1, 1, 1}).release();
    return *box;
}

const rt::Material& OverlayMaterial() {
    static auto* m = [] {
        auto* mat = new rt::Material("Unlit/Transparent");
        mat->set_name("DrawBounds");
        mat->set_color({1, 0, 0, 0.5f});
        return mat;
    }();
    return *m;
}

}  // namespace

bool DrawBounds::TryGetBounds(rt::Bounds& out) const {
    switch (boundsType) {
        case BoundsType::Collider:
            if (auto* c = GetComponent<rt::Collider>()) return out = c->bounds(), true;
            return false;
        case BoundsType::Renderer:
            if (auto* r = GetComponent<rt::Renderer>()) return out = r->bounds(), true;
            return false;
        case BoundsType::Mesh: {
            auto* f = GetComponent<rt::MeshFilter>();
            const rt::Mesh* mesh = f ? f->sharedMesh() : nullptr;
            if (!mesh) return false;
            // Mesh bounds are in the object's own space and need its matrix; the collider's and
            // renderer's are used as they come.
            out = rt::TransformBounds(mesh->bounds(), transform()->localToWorldMatrix());
            return true;
        }
    }
    return false;
}

void DrawBounds::LateUpdate() {
    rt::Bounds b;
    if (!TryGetBounds(b)) return;
    // Scaling applies first, then the move, so the centre is not scaled: with centre x 2 and size
    // x 4, a box point at 0.5 lands at 0.5 * 4 + 2 = 4.
    const rt::Mat4 model = glm::scale(glm::translate(rt::Mat4(1.0f), b.center), b.size());
    rt::Graphics::DrawMesh(&UnitBox(), model, &OverlayMaterial(), gameObject()->layer());
}

RT_REGISTER_COMPONENT(DrawBounds);

}  // namespace sushi
