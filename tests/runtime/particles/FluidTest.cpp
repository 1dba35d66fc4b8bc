/*
 * Runs the Fluid component under a ParticleSolver and checks its behaviour through particle
 * positions. Fluid is either placed as a ready block of particles or poured from an emitter, then
 * stepped for a fixed number of frames. The tests compare how far it spreads, how many particles
 * it has, how close they come and whether a soft piece holds them up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Engine.h"
#include "runtime/particles/Fluid.h"
#include "tests/runtime/particles/ParticleFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace particles_test;

namespace {

// The fluid object is parented to the solver's transform. The radius of 0.03 makes the particles
// 0.06 across, which is the spacing the tests pass to Block.
Fluid* MakeFluid(ParticleSolver* solver, float viscosity, const char* name = "Sauce") {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(solver->transform(), false);
    auto* f = go->AddComponent<Fluid>();
    f->particleRadius = 0.03f;
    f->viscosity = viscosity;
    f->SetPhase(9);
    return f;
}

// A block of n^3 particles at rest spacing, its lowest layer at `y`.
std::vector<Vec3> Block(int n, float spacing, float y) {
    // The integer n / 2 centres odd blocks exactly: n = 3 gives offsets -1, 0 and 1. An even block
    // leans to one side, as n = 6 gives -3 to 2.
    std::vector<Vec3> out;
    for (int z = 0; z < n; ++z)
        for (int yy = 0; yy < n; ++yy)
            for (int x = 0; x < n; ++x)
                out.push_back(Vec3((x - n / 2) * spacing, y + yy * spacing, (z - n / 2) * spacing));
    return out;
}

// Measures the largest horizontal distance of a particle from the vertical axis through the
// origin, so it fits only fluid dropped around the origin.
float Spread(const Fluid* f) {
    float r = 0;
    for (int i = 0; i < f->particleCount(); ++i) {
        Vec3 p = f->GetParticlePosition(i);
        r = std::max(r, std::sqrt(p.x * p.x + p.z * p.z));
    }
    return r;
}

}  // namespace

TEST(Fluid, ThickSaucePilesWhereThinSauceRuns) {
    auto spreadOf = [](float viscosity) {
        // Each viscosity gets its own world, so the two runs cannot touch each other's fluid.
        rt::testing::World world;
        auto* solver = MakeSolver();
        MakeFloor();
        auto* f = MakeFluid(solver, viscosity);
        f->cohesion = viscosity > 0.5f ? 0.5f : 0.0f;
        f->AddParticles(Block(6, 0.06f, 0.05f), Vec3(0));
        world.Step(90);
        // 6 * 6 * 6 = 216 particles went in, and none may be lost.
        EXPECT_EQ(f->particleCount(), 216);
        for (int i = 0; i < f->particleCount(); ++i) EXPECT_GT(f->GetParticlePosition(i).y, 0.0f) << "nothing through the floor";
        return Spread(f);
    };
    float thin = spreadOf(0.0f), thick = spreadOf(0.9f);
    EXPECT_GT(thin, thick * 1.2f) << "thin " << thin << " thick " << thick;
}

TEST(Fluid, PoursAtItsRateUpToItsLimitAndKeepsItsDensity) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    MakeFloor();
    auto* f = MakeFluid(solver, 0.1f);
    f->transform()->set_position({0, 0.6f, 0});
    // The fluid leaves along the object's forward axis, so the emitter has to be turned to pour.
    f->transform()->set_rotation(math::Euler(90, 0, 0));  // forward points down
    f->emissionRate = 300;
    f->maxParticles = 250;
    f->emitting = true;
    world.Step(30);  // half a second
    // Half a second at 300 per second gives 150.
    EXPECT_NEAR(f->particleCount(), 150, 10);
    world.Step(90);
    // Two seconds would give 600 without a limit, so emission must have stopped at exactly 250.
    EXPECT_EQ(f->particleCount(), 250);
    // No two particles much closer than their rest spacing: the density constraint holds them.
    float closest = 1e9f;
    for (int i = 0; i < f->particleCount(); ++i)
        for (int j = i + 1; j < f->particleCount(); ++j)
            closest = std::min(closest, glm::length(f->GetParticlePosition(i) - f->GetParticlePosition(j)));
    // Works out to 0.03, half the particle diameter of 0.06, which tolerates some compression but
    // not a collapse.
    EXPECT_GT(closest, 0.5f * 2 * f->particleRadius);
}

TEST(Fluid, SaucePilesOnASoftPieceOfAnotherPhase) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    MakeFloor();
    auto* cube = MakeCube(solver, {0, 0.1f, 0}, 1);
    auto* f = MakeFluid(solver, 0.5f);
    // Places 27 particles with the lowest layer at y 0.45, to fall onto the piece.
    f->AddParticles(Block(3, 0.06f, 0.45f), Vec3(0));
    world.Step(30);
    int above = 0;
    // Each comparison adds 1 or 0, which counts the particles still higher than the middle of the
    // piece after half a second.
    for (int i = 0; i < f->particleCount(); ++i) above += f->GetParticlePosition(i).y > cube->GetCenter().y;
    EXPECT_GT(above, 0) << "some sauce rests on the piece instead of passing through";
}
