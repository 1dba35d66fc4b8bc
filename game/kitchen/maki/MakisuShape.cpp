/*
 * Builds the mat's mesh in code and rebuilds it when the roll's progress or radius changes. Each
 * frame LateUpdate takes the radius from MakiManager's current roll size and the progress from the
 * animator's state, then calls Bend if either differs from what is shown. Bend treats the mat as a
 * strip: the part already wound lies on a circle, the rest stays flat, and each slat is a separate
 * box.
 */
#include "game/kitchen/maki/MakisuShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/kitchen/maki/MakiManager.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/render/MeshFilter.h"

namespace sushi {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
}

void MakisuShape::Awake() {
    if (!animator) animator = GetComponent<rt::Animator>();
    // This component owns the mesh and the filter gets only a raw pointer, so _mesh must live as
    // long as the filter shows it.
    _mesh = std::make_unique<rt::Mesh>();
    auto* filter = GetComponent<rt::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<rt::MeshFilter>();
    filter->set_sharedMesh(_mesh.get());
    Bend(0, rollRadii.x);
}

// States are matched by the start of their name, so variants with a suffix work too. RollOut is
// read just like RollUp, so its normalizedTime must fall from 1 to 0 for the mat to open.
float MakisuShape::Progress() const {
    const rt::Animator* a = animator.get();
    if (!a) return 0;
    const rt::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    if (info.name.rfind("Closed", 0) == 0) return 1;
    if (info.name.rfind("RollUp", 0) == 0 || info.name.rfind("RollOut", 0) == 0)
        return std::clamp(info.normalizedTime, 0.0f, 1.0f);
    return 0;
}

float MakisuShape::RollCentreZ(float radius) const {
    // Must match the full wound length in Bend. With width 7, radius 0.62 gives -3.5 + 3.90 =
    // 0.40; radius 1.2 would need 7.54, so the cap of 6.5 applies and gives 3.0.
    return -width / 2 + std::min(kTwoPi * radius, width - 0.5f);
}

void MakisuShape::LateUpdate() {
    float radius = rollRadii.x;
    switch (MakiManager::Instance()->CurrentMakiBaseSize()) {
        case MakiManager::MakiBaseSize::Small: radius = rollRadii.x; break;
        case MakiManager::MakiBaseSize::Medium: radius = rollRadii.y; break;
        case MakiManager::MakiBaseSize::Large: radius = rollRadii.z; break;
    }
    const float p = Progress();
    // Only a change of shape rebuilds the mesh: a resting mat costs nothing.
    if (p != _shownProgress || radius != _shownRadius) Bend(p, radius);
}

void MakisuShape::Bend(float progress, float radius) {
    // Recorded here rather than in LateUpdate, so a direct call also counts as the shape on show.
    _shownProgress = progress;
    _shownRadius = radius;
    const int n = std::max(1, slatCount);
    const float pitch = width / static_cast<float>(n);
    // With the defaults the pitch is 7 / 28 = 0.25 and a slat 0.22 wide. The floor keeps a slat
    // from vanishing or turning inside out when the gap exceeds the pitch.
    const float slat = std::max(pitch - gap, 0.01f);
    const float wound = progress * std::min(kTwoPi * radius, width - 0.5f);
    const float z0 = -width / 2;
    // Slats are placed by their centres, so half the thickness is added to leave the inner face at
    // the roll's radius.
    const float r = radius + thickness / 2;

    std::vector<rt::Vec3> positions, normals;
    std::vector<rt::Vec2> uvs;
    std::vector<int> triangles;
    positions.reserve(static_cast<size_t>(n) * 24);
    for (int i = 0; i < n; ++i) {
        const float s = (static_cast<float>(i) + 0.5f) * pitch;
        rt::Vec3 centre{0, thickness / 2, z0 + s};
        rt::Vec3 tangent{0, 0, 1}, normal{0, 1, 0};
        // The distance back from the winding front becomes an angle round the roll. Fully wound at
        // radius 0.62, the first slat has s = 0.125 and phi = (3.90 - 0.125) / 0.65, about 5.8
        // radians, nearly a full turn.
        if (s < wound) {
            const float phi = (wound - s) / r;
            centre = {0, r * (1 - std::cos(phi)), z0 + wound - r * std::sin(phi)};
            tangent = {0, -std::sin(phi), std::cos(phi)};
            normal = {0, std::cos(phi), std::sin(phi)};
        }
        const rt::Vec3 ax{length / 2, 0, 0}, at = tangent * (slat / 2), an = normal * (thickness / 2);
        // One box per slat: six faces of four corners, each face with its own normal.
        const rt::Vec3 faces[6][2] = {{normal, at}, {-normal, -at}, {tangent, -an}, {-tangent, an}, {{1, 0, 0}, at}, {{-1, 0, 0}, -at}};
        for (const auto& face : faces) {
            const rt::Vec3 fn = face[0];
            rt::Vec3 u, v, c;
            // The exact comparisons hold because fn is a copy of one of these same vectors. c is
            // the face's centre, and u and v are its half edges.
            if (fn == normal || fn == -normal) c = centre + (fn == normal ? an : -an), u = ax, v = face[1];
            else if (fn == tangent || fn == -tangent) c = centre + (fn == tangent ? at : -at), u = ax, v = face[1];
            else c = centre + (fn.x > 0 ? ax : -ax), u = at * (fn.x > 0 ? 1.0f : -1.0f), v = an;
            // Taken before the corners are added, so the triangle indices below start at this
            // face's first vertex.
            const int base = static_cast<int>(positions.size());
            const rt::Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
            for (int k = 0; k < 4; ++k) {
                positions.push_back(corners[k]);
                normals.push_back(fn);
                uvs.push_back({k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
            }
            // Front faces wound as the runtime's primitives are: clockwise seen along -normal.
            const rt::Vec3 cross = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
            if (glm::dot(cross, fn) >= 0) triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    _mesh->Clear();
    _mesh->set_vertices(std::move(positions));
    _mesh->set_normals(std::move(normals));
    _mesh->set_uv(std::move(uvs));
    _mesh->set_triangles(std::move(triangles));
    // Comes after the new vertices are set, since winding lifts the mat and changes its extent.
    _mesh->RecalculateBounds();
}

RT_REGISTER_COMPONENT(MakisuShape);

}  // namespace sushi
