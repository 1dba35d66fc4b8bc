// Particles drawn as one smooth surface: the mesh it makes, and the picture on the GL back end.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/particles/ParticleSurfaceRenderer.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/ParticleSystemRenderer.h"
#include "runtime/particles/SphereSurface.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RenderTexture.h"
#include "tests/runtime/render/RenderTestSupport.h"
#include "tests/support/World.h"

namespace rt {
namespace {

// pos and nrm run in parallel, one normal for each vertex; tris holds three vertex indices for
// each triangle.
struct Mesh3 {
    std::vector<Vec3> pos, nrm;
    std::vector<int> tris;
};

// A new SphereSurface is used for each call, so no result can depend on an earlier build.
Mesh3 Surface(const std::vector<SphereSurface::Sphere>& spheres) {
    SphereSurface s;
    Mesh3 m;
    s.Build(spheres, m.pos, m.nrm, m.tris);
    return m;
}

// Every edge is shared by exactly two faces, once each way round: a closed, consistently wound skin.
bool Closed(const Mesh3& m) {
    // Counts directed edges. Triangle (0, 1, 2) adds 0-1, 1-2 and 2-0, so the neighbour across the
    // first edge has to add 1-0.
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t + 2 < m.tris.size(); t += 3)
        for (int k = 0; k < 3; ++k) ++edges[{m.tris[t + static_cast<size_t>(k)], m.tris[t + static_cast<size_t>((k + 1) % 3)]}];
    // A count of 2 means two faces run along the edge the same way, so one is flipped or doubled.
    // A missing reverse edge means a hole.
    for (const auto& [e, n] : edges)
        if (n != 1 || edges.count({e.second, e.first}) == 0) return false;
    // With no triangles the loop finds nothing wrong, so an empty mesh is turned down here.
    return !edges.empty();
}

TEST(SphereSurface, ALoneDropKeepsItsRadiusAndNeighboursMergeIntoOneClosedSkin) {
    const Mesh3 lone = Surface({{{1, 2, 3}, 0.1f}});
    ASSERT_FALSE(lone.tris.empty());
    EXPECT_TRUE(Closed(lone));
    for (size_t i = 0; i < lone.pos.size(); ++i) {
        // The skin is an approximation, so a vertex may lie from 0.085 to 0.115 from the centre.
        // The drop sits away from the origin to show that the mesh comes out in the spheres' own
        // space.
        EXPECT_NEAR(glm::length(lone.pos[i] - Vec3(1, 2, 3)), 0.1f, 0.015f);
        EXPECT_GT(glm::dot(lone.nrm[i], glm::normalize(lone.pos[i] - Vec3(1, 2, 3))), 0.9f) << "normals point out";
    }
    for (size_t t = 0; t < lone.tris.size(); t += 3) {
        const Vec3 a = lone.pos[static_cast<size_t>(lone.tris[t])], b = lone.pos[static_cast<size_t>(lone.tris[t + 1])],
                   c = lone.pos[static_cast<size_t>(lone.tris[t + 2])];
        // The cross product gives the side the face looks to, and the face's middle minus the
        // drop's centre points outward. The tiny negative bound lets slivers of almost no area
        // pass.
        EXPECT_GE(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - Vec3(1, 2, 3)), -1e-9f) << "faces wound outward";
    }

    // Two drops a little apart join at a neck: the skin passes through the point between them.
    const Mesh3 pair = Surface({{{0, 0, 0}, 0.1f}, {{0.22f, 0, 0}, 0.1f}});
    EXPECT_TRUE(Closed(pair));
    bool neck = false;
    // The radii add up to 0.2 and the centres are 0.22 apart, so plain spheres would not touch. A
    // vertex is looked for around the midpoint, with x from 0.09 to 0.13 and clear of the axis.
    for (const Vec3& p : pair.pos) neck = neck || (std::abs(p.x - 0.11f) < 0.02f && std::abs(p.y) > 0.02f);
    EXPECT_TRUE(neck) << "one surface across the gap";
    // Far apart they stay two drops: no vertex anywhere between them.
    const Mesh3 apart = Surface({{{0, 0, 0}, 0.1f}, {{1, 0, 0}, 0.1f}});
    EXPECT_TRUE(Closed(apart));
    for (const Vec3& p : apart.pos) EXPECT_TRUE(p.x < 0.25f || p.x > 0.75f) << p.x;

    // No spheres at all is valid input and gives an empty mesh.
    EXPECT_TRUE(Surface({}).tris.empty());
    EXPECT_TRUE(Surface({{{0, 0, 0}, 0}}).tris.empty()) << "a particle of no size draws nothing";
}

// A pool of sauce: a 7 x 7 sheet of particles a little apart, seen from above on black.
struct Pool {
    static constexpr int kSize = 96;
    static constexpr int kSide = 7;
    // Neighbours are 0.23 apart and 0.2 wide, which leaves gaps of 0.03 between plain beads.
    static constexpr float kRadius = 0.1f, kSpacing = 0.23f;
    RenderTexture target{kSize, kSize};
    Material sauce{"Unlit"};
    std::unique_ptr<Mesh> bead = Primitives::Sphere(0.5f, 12, 8);
    // Members are initialised in the order they are declared, so the object must stand before the
    // system that is added to it.
    GameObject* go = GameObject::Create("Sauce");
    ParticleSystem* system = go->AddComponent<ParticleSystem>();
    Camera* cam = nullptr;

    Pool() {
        system->main.playOnAwake = false;
        system->main.simulationSpace = ParticleSystemSimulationSpace::World;
        system->main.maxParticles = kSide * kSide;
        std::vector<Particle> particles;
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x) {
                Particle p;
                // Taking 3 from the index centres the sheet on the origin: x and z run from -0.69
                // to 0.69 in steps of 0.23.
                p.position = {(static_cast<float>(x) - (kSide - 1) * 0.5f) * kSpacing, 0, (static_cast<float>(z) - (kSide - 1) * 0.5f) * kSpacing};
                p.startSize = 2 * kRadius;
                // Long enough that no particle dies during the few steps a test takes.
                p.remainingLifetime = p.startLifetime = 100;
                particles.push_back(p);
            }
        system->SetParticles(particles);
        sauce.set_color({1, 1, 1, 1});
        auto* c = GameObject::Create("Camera");
        c->transform()->set_position({0, 4, -0.001f});
        // The small tilt keeps the view from being exactly parallel to the up axis, where a look
        // direction leaves the camera's roll undefined.
        c->transform()->set_forward({0, -1, 0.0005f});
        cam = c->AddComponent<Camera>();
        cam->fieldOfView = 30;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
        cam->targetTexture = &target;
    }
    // Background pixels inside the square between the outer particles' centres, and lit pixels
    // well outside the pool.
    std::pair<int, int> GapsAndSpill() {
        cam->Render();
        const float half = (kSide - 1) * 0.5f * kSpacing;
        int gaps = 0, spill = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Ray ray = cam->ScreenPointToRay({x + 0.5f, y + 0.5f, 0});
                // The particles lie at y = 0, so this is where the pixel's ray meets their plane.
                // The camera looks down, so the divisor is not zero.
                const Vec3 p = ray.GetPoint(-ray.origin.y / ray.direction.y);
                const bool lit = target.Texel(x, y).r > 128;
                if (std::abs(p.x) < half && std::abs(p.z) < half) gaps += !lit;
                // The limit is 0.69 + 0.3 = 0.99, and pixels between 0.69 and 0.99 count as
                // neither gap nor spill. From a height of 4, a 30 degree view reaches about 1.07,
                // so only a thin band is left to catch spill; a wider pool needs a wider view.
                if (std::abs(p.x) > half + 3 * kRadius || std::abs(p.z) > half + 3 * kRadius) spill += lit;
            }
        return {gaps, spill};
    }
};

TEST(ParticleSurfaceRenderer, APoolOfParticlesDrawsAsOneSurfaceWithoutGapsBetweenTheBeads) {
    testing::World world;
    if (!rendertest::UseOffscreenGL(Pool::kSize, Pool::kSize)) GTEST_SKIP() << "no OpenGL context on this machine";
    Pool pool;
    // As beads, the black shows between them: the picture the surface must mend.
    auto* beads = pool.go->AddComponent<ParticleSystemRenderer>();
    beads->renderMode = ParticleSystemRenderMode::Mesh;
    beads->set_mesh(pool.bead.get());
    beads->set_sharedMaterial(&pool.sauce);
    world.Step();
    const auto [beadGaps, beadSpill] = pool.GapsAndSpill();
    // Shows that the counter does find gaps, without which the zero further down would prove
    // nothing.
    EXPECT_GT(beadGaps, 50);
    EXPECT_EQ(beadSpill, 0);

    rt::Destroy(beads);
    // Lets the beads go before the surface is drawn; left in place, they would be part of the
    // second picture too.
    world.Step();
    auto* surface = pool.go->AddComponent<ParticleSurfaceRenderer>();
    surface->set_sharedMaterial(&pool.sauce);
    world.Step();
    const auto [gaps, spill] = pool.GapsAndSpill();
    EXPECT_EQ(gaps, 0) << "one continuous surface";
    EXPECT_EQ(spill, 0) << "no wider than the pool";
}

}  // namespace
}  // namespace rt
