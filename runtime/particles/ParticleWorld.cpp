/*
 * Keeps the particle module's lists of live objects and runs its step from an engine hook. Other
 * components enter and leave the lists through the Set, Add, Remove and Wait calls; most lists
 * hold raw pointers, so an object has to be taken out before it is destroyed. StepAll lets waiting
 * actors join, steps the solvers, flushes the rigidbody links and finally updates the skinners.
 * `_links` and `_linkIds` are parallel arrays sorted by id and must change together.
 */
#include "runtime/particles/ParticleWorld.h"

#include <algorithm>

#include "runtime/core/Time.h"
#include "runtime/particles/ParticleActor.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/particles/ParticleSkinner.h"
#include "runtime/particles/ParticleSolver.h"

namespace rt {

namespace {
// The result is dropped because only the constructor's effect, hooking into the particle phase, is
// wanted.
void InstallParticles(Engine& e) { (void)e.Service<ParticleWorld>(); }
}  // namespace

RT_ENGINE_MODULE("particles", InstallParticles);

ParticleWorld::ParticleWorld() {
    _hook = Engine::Current().AddHook(Phase::Particles, [this] { StepAll(Time::fixedDeltaTime()); });
}

// The hook's lambda holds `this`, so it must not stay registered after the object is gone.
ParticleWorld::~ParticleWorld() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(_hook);
}

// Repeating a call with the same `live` changes nothing, and erasing keeps the order of the rest.
template <typename T>
static void SetIn(std::vector<T*>& list, T* item, bool live) {
    auto it = std::find(list.begin(), list.end(), item);
    if (live && it == list.end()) list.push_back(item);
    if (!live && it != list.end()) list.erase(it);
}

void ParticleWorld::SetSolverLive(ParticleSolver* s, bool live) { SetIn(_solvers, s, live); }
void ParticleWorld::SetAttachmentLive(ParticleAttachment* a, bool live) { SetIn(_attachments, a, live); }
void ParticleWorld::SetSkinnerLive(ParticleSkinner* s, bool live) { SetIn(_skinners, s, live); }
void ParticleWorld::SetRigidbodyLinkLive(ParticleRigidbodyLink* l, bool live) { SetIn(_bodyLinks, l, live); }

// Adding a link twice returns its existing id. A positive colliderId is kept, otherwise the
// counter gives the next number. With ids 1, 2, 4, a link with id 3 goes in at index 2 of both
// arrays.
int ParticleWorld::AddLink(ParticleColliderLink* link) {
    auto it = std::find(_links.begin(), _links.end(), link);
    if (it != _links.end()) return _linkIds[static_cast<size_t>(it - _links.begin())];
    int id = link->colliderId() > 0 ? link->colliderId() : _nextLinkId++;
    auto pos = std::lower_bound(_linkIds.begin(), _linkIds.end(), id);
    size_t at = static_cast<size_t>(pos - _linkIds.begin());
    _linkIds.insert(pos, id);
    _links.insert(_links.begin() + static_cast<long>(at), link);
    return id;
}

// The counter is not wound back, so it does not hand out a removed link's number again.
void ParticleWorld::RemoveLink(ParticleColliderLink* link) {
    auto it = std::find(_links.begin(), _links.end(), link);
    if (it == _links.end()) return;
    size_t at = static_cast<size_t>(it - _links.begin());
    _links.erase(it);
    _linkIds.erase(_linkIds.begin() + static_cast<long>(at));
}

ParticleColliderLink* ParticleWorld::LinkById(int id) const {
    auto pos = std::lower_bound(_linkIds.begin(), _linkIds.end(), id);
    if (pos == _linkIds.end() || *pos != id) return nullptr;
    return _links[static_cast<size_t>(pos - _linkIds.begin())];
}

void ParticleWorld::Wait(ParticleActor* a) {
    RefBase who(a);
    for (auto& r : _waiting)
        if (r.same_target(who)) return;
    _waiting.emplace_back(a);
}

// Also sweeps out references whose actor no longer exists.
void ParticleWorld::StopWaiting(ParticleActor* a) {
    RefBase who(a);
    std::erase_if(_waiting, [&](const Ref<ParticleActor>& r) { return r.same_target(who) || !r; });
}

void ParticleWorld::StepAll(float dt) {
    if (!_waiting.empty()) {
        // Actors made this frame (or moved under a solver) join before the step.
        for (size_t i = 0; i < _waiting.size();) {
            ParticleActor* a = _waiting[i].get();
            // An actor leaves the list when it is gone, inactive or joined; a failed Join keeps it
            // for the next step. After an erase `i` stays put, because the next actor has moved
            // into that slot.
            if (!a || !a->isActiveAndEnabled() || a->Join()) {
                _waiting.erase(_waiting.begin() + static_cast<long>(i));
                continue;
            }
            ++i;
        }
    }
    // Index loops: a contact callback may switch solvers, links or skinners on or off.
    for (size_t i = 0; i < _solvers.size(); ++i)
        if (_solvers[i]->isActiveAndEnabled()) _solvers[i]->Step(dt);
    // Runs once all solvers have stepped, so a link flushes once a step however many solvers there
    // are.
    for (size_t i = 0; i < _bodyLinks.size(); ++i) _bodyLinks[i]->Flush();
    for (size_t i = 0; i < _skinners.size(); ++i) _skinners[i]->UpdateBones();
}

}  // namespace rt
