#pragma once
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace rt {

class ParticleActor;
class Rigidbody;

// Ties particles of the actor on this object to a target transform. A static attachment carries
// them rigidly with the target (a held slice hangs from the finger); a dynamic one pulls them
// towards their place with `compliance` and pushes back on the target's rigid body, at most as
// far as the speed body and particles share. The particles
// are those within `radius` of the target when the attachment starts (all when radius <= 0).
// Destroying the component lets them go.
class ParticleAttachment : public Component {
public:
    enum class AttachmentType { Static = 0, Dynamic = 1 };

    Ref<Transform> target;                           // serialized
    AttachmentType attachmentType = AttachmentType::Static;  // serialized
    float radius = 0;                                // serialized
    float compliance = 0.2f;                         // serialized: 0 rigid .. 1 loose (dynamic)

    static void Describe(Fields<ParticleAttachment>& f) {
        f.Field("target", &ParticleAttachment::target)
            .Field("attachmentType", &ParticleAttachment::attachmentType)
            .Field("radius", &ParticleAttachment::radius)
            .Field("compliance", &ParticleAttachment::compliance);
    }

    ParticleActor* actor() const;
    // Particle numbers of the actor held by this attachment (empty until it bound).
    const std::vector<int>& boundParticles() const { return _particles; }
    // Forgets the bound particles; they are chosen again at the next step.
    void Rebind() { _bound = false; }

    // The solver's side.
    void Solve(float h);
    void Release();

protected:
    void OnLiveChanged(bool live) override;

private:
    bool Bind();
    void PushBody(Rigidbody& rb, const Vec3& impulse, const Vec3& particleVelocity, float particleMass);

    std::vector<int> _particles;  // particle numbers
    std::vector<Vec3> _local;     // their places in the target's space
    bool _bound = false;
    int _boundCount = -1;
};

}  // namespace rt

RT_ENUM_NAMES(rt::ParticleAttachment::AttachmentType, {{"Static", 0}, {"Dynamic", 1}});
