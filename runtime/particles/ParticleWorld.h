#pragma once
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Ref.h"

namespace rt {

class ParticleActor;
class ParticleAttachment;
class ParticleColliderLink;
class ParticleRigidbodyLink;
class ParticleSkinner;
class ParticleSolver;

// Per-engine bookkeeping of the particle module: live solvers, collider links by id, actors
// waiting for a solver, attachments and skinners; runs the solvers in the particle phase.
class ParticleWorld : public EngineService {
public:
    ParticleWorld();
    ~ParticleWorld() override;
    static ParticleWorld& Get() { return Engine::Current().Service<ParticleWorld>(); }
    static ParticleWorld* Find() { return Engine::HasCurrent() ? Engine::Current().FindService<ParticleWorld>() : nullptr; }

    void SetSolverLive(ParticleSolver* s, bool live);
    int AddLink(ParticleColliderLink* link);  // returns its id
    void RemoveLink(ParticleColliderLink* link);
    ParticleColliderLink* LinkById(int id) const;
    // Live links in id order.
    const std::vector<ParticleColliderLink*>& links() const { return _links; }

    void Wait(ParticleActor* a);
    void StopWaiting(ParticleActor* a);
    void SetAttachmentLive(ParticleAttachment* a, bool live);
    const std::vector<ParticleAttachment*>& attachments() const { return _attachments; }
    void SetSkinnerLive(ParticleSkinner* s, bool live);
    void SetRigidbodyLinkLive(ParticleRigidbodyLink* l, bool live);

    void StepAll(float dt);

private:
    std::vector<ParticleSolver*> _solvers;
    std::vector<ParticleColliderLink*> _links;   // sorted by id
    std::vector<int> _linkIds;
    int _nextLinkId = 1;
    std::vector<Ref<ParticleActor>> _waiting;
    std::vector<ParticleAttachment*> _attachments;
    std::vector<ParticleSkinner*> _skinners;
    std::vector<ParticleRigidbodyLink*> _bodyLinks;
    int _hook = 0;
};

}  // namespace rt
