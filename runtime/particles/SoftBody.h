#pragma once
#include <vector>

#include "runtime/core/Ref.h"
#include "runtime/particles/ParticleActor.h"
#include "runtime/render/Mesh.h"

namespace rt {

// A soft body: particles grouped into overlapping shape-matching clusters. Each step a cluster
// pulls its particles back towards its rest shape, rigidly moved to where the particles are;
// `deformationResistance` (0..1) is how hard. Particles come from `localParticles` when set,
// else from sampling the inside of the mesh on this object (skinned renderer or mesh filter, or
// `sourceMesh`) at `particleSpacing`.
class SoftBody : public ParticleActor {
public:
    Ref<Mesh> sourceMesh;                 // serialized
    std::vector<Vec3> localParticles;     // serialized: rest positions in this object's space
    float particleRadius = 0.05f;         // serialized
    float particleSpacing = 0.1f;         // serialized: sampling step for meshes
    float clusterRadius = 0.25f;          // serialized: particles within it share a cluster
    int maxParticles = 64;                // serialized: sampling never makes more
    float plasticity = 0.0f;              // serialized: how much of a deformation stays (0..1)

    static void Describe(Fields<SoftBody>& f) {
        auto base = f.template As<ParticleActor>();
        ParticleActor::Describe(base);
        f.Field("sourceMesh", &SoftBody::sourceMesh)
            .Field("localParticles", &SoftBody::localParticles)
            .Field("particleRadius", &SoftBody::particleRadius)
            .Field("particleSpacing", &SoftBody::particleSpacing)
            .Field("clusterRadius", &SoftBody::clusterRadius)
            .Field("maxParticles", &SoftBody::maxParticles)
            .Field("deformationResistance", &SoftBody::_resistance)
            .Field("plasticity", &SoftBody::plasticity);
    }

    float deformationResistance() const { return _resistance; }
    void set_deformationResistance(float v);

    struct Cluster {
        std::vector<int> members;        // particle numbers of this actor
        std::vector<Vec3> rest;          // rest positions relative to the rest centre
        Vec3 restCenter{0, 0, 0};        // in this object's space at creation
        Vec3 center{0, 0, 0};            // current (world)
        Quat rotation{1, 0, 0, 0};       // current rest-to-world rotation
    };
    const std::vector<Cluster>& clusters() const { return _clusters; }
    // Rest positions (this object's space when the body joined) by particle number.
    const std::vector<Vec3>& restPositions() const { return _rest; }
    // The frame the body was made in (world), so rest shapes can be placed.
    const Mat4& restFrame() const { return _restFrame; }
    // How much larger the object is now than when the body was made: the rest shapes follow its
    // scale (a piece that grows in keeps its full size once grown).
    float followedScale() const { return _followedScale; }

protected:
    bool CreateParticles(ParticleSolver& solver) override;
    void SolveConstraints(ParticleSolver& solver, float h) override;
    void BeginSubstep(ParticleSolver& solver, float h) override;
    void AfterStep(ParticleSolver& solver, float dt) override;

private:
    void SampleParticles();
    void BuildClusters();
    void MatchCluster(ParticleSolver& solver, Cluster& c, float stiffness);
    float ObjectScale() const;

    float _resistance = 0.5f;
    std::vector<Vec3> _rest;
    std::vector<Cluster> _clusters;
    Mat4 _restFrame{1.0f};
    float _madeAtScale = 1.0f;
    float _followedScale = 1.0f;
};

}  // namespace rt
