#include "runtime/particles/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/particles/ParticleActor.h"
#include "runtime/particles/ParticleAttachment.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/particles/ParticleWorld.h"
#include "runtime/physics/Collider.h"

namespace rt {

ParticleSolver::ParticleSolver() = default;

ParticleSolver::~ParticleSolver() {
    // Actors outlive their solver only as detached components: forget them.
    for (ParticleActor* a : _actors) a->_solver = nullptr;
}

void ParticleSolver::OnLiveChanged(bool live) {
    if (auto* w = ParticleWorld::Find()) w->SetSolverLive(this, live);
}

void ParticleSolver::OnDestroy() {
    // RemoveActor erases from _actors, so the loop walks a copy.
    auto copy = _actors;
    for (ParticleActor* a : copy) RemoveActor(a);
}

bool ParticleSolver::AddActor(ParticleActor* actor) {
    // An actor that is already here counts as success; null is the one failure.
    if (!actor || actor->_solver == this) return actor != nullptr;
    if (actor->_solver) actor->_solver->RemoveActor(actor);
    actor->_solver = this;
    // The actor must be in the list before it creates particles, because AllocateParticles finds
    // the owner number by searching _actors. An actor that makes no particles stays joined.
    _actors.push_back(actor);
    if (!actor->CreateParticles(*this)) {
        Log::Warning("ParticleSolver {}: {} made no particles", gameObject()->name(), actor->gameObject()->name());
    }
    actor->ApplyMassAndPhase();
    _listDirty = true;
    return true;
}

bool ParticleSolver::RemoveActor(ParticleActor* actor) {
    auto it = std::find(_actors.begin(), _actors.end(), actor);
    if (it == _actors.end()) return false;
    // Called while the actor still has its solver and its indices, which are cleared just below.
    actor->OnLeaveSolver();
    FreeParticles(actor->_indices);
    actor->_indices.clear();
    actor->_solver = nullptr;
    _actors.erase(it);
    // Owner numbers are positions in _actors: renumber the ones after it.
    for (size_t k = 0; k < _actors.size(); ++k)
        for (int i : _actors[k]->_indices) _owner[static_cast<size_t>(i)] = static_cast<int>(k);
    _listDirty = true;
    return true;
}

// Returns the position in `out` of the first new entry, not a particle index: with 5 entries
// already there it returns 5. The new indices need not be consecutive, as freed slots are reused.
int ParticleSolver::AllocateParticles(int count, std::vector<int>& out) {
    int first = static_cast<int>(out.size());
    int owner = -1;
    for (size_t k = 0; k < _actors.size(); ++k)
        if (&_actors[k]->_indices == &out) owner = static_cast<int>(k);
    for (int n = 0; n < count; ++n) {
        int i;
        if (!_free.empty()) {
            // Lowest free slot first, so the layout depends only on the order of calls.
            auto lowest = std::min_element(_free.begin(), _free.end());
            // The last free entry fills the hole. The order of the list doesn't matter, since the
            // minimum is searched for each time.
            i = *lowest;
            *lowest = _free.back();
            _free.pop_back();
        } else {
            i = static_cast<int>(_pos.size());
            _pos.emplace_back(0), _prev.emplace_back(0), _vel.emplace_back(0), _delta.emplace_back(0);
            _invMass.push_back(1), _radius.push_back(0.05f), _phase.push_back(0), _owner.push_back(-1);
            _active.push_back(0), _selfCollide.push_back(0), _fluid.push_back(0), _pinned.push_back(0);
        }
        size_t u = static_cast<size_t>(i);
        // A reused slot still holds the values of its former particle, so every array is reset.
        _pos[u] = _prev[u] = _vel[u] = _delta[u] = Vec3(0);
        _invMass[u] = 1, _radius[u] = 0.05f, _phase[u] = 0, _owner[u] = owner;
        _active[u] = 1, _selfCollide[u] = 0, _fluid[u] = 0, _pinned[u] = 0;
        out.push_back(i);
        ++_activeCount;
    }
    _listDirty = true;
    return first;
}

void ParticleSolver::FreeParticles(const std::vector<int>& indices) {
    for (int i : indices) {
        size_t u = static_cast<size_t>(i);
        // Skips indices out of range or already free. Without this a duplicate would enter the
        // free list twice, and two particles would later share one slot.
        if (u >= _active.size() || !_active[u]) continue;
        _active[u] = 0, _owner[u] = -1, _pinned[u] = 0;
        _free.push_back(i);
        --_activeCount;
    }
    _listDirty = true;
}

ParticleActor* ParticleSolver::GetActorOfParticle(int particleIndex) const {
    if (particleIndex < 0 || static_cast<size_t>(particleIndex) >= _owner.size()) return nullptr;
    int o = _owner[static_cast<size_t>(particleIndex)];
    return o >= 0 && static_cast<size_t>(o) < _actors.size() ? _actors[static_cast<size_t>(o)] : nullptr;
}

Collider* ParticleSolver::GetCollider(int colliderId) {
    ParticleColliderLink* l = GetColliderLink(colliderId);
    return l ? l->sourceCollider() : nullptr;
}

ParticleColliderLink* ParticleSolver::GetColliderLink(int colliderId) {
    auto* w = ParticleWorld::Find();
    return w ? w->LinkById(colliderId) : nullptr;
}

float ParticleSolver::GetMaxParticleSpeed() const {
    // Compares squared speeds, so one square root at the end is enough.
    float best = 0;
    for (size_t i = 0; i < _vel.size(); ++i)
        if (_active[i]) best = std::max(best, glm::dot(_vel[i], _vel[i]));
    return std::sqrt(best);
}

int ParticleSolver::AddCollisionCallback(CollisionCallback fn) {
    int id = _nextListener++;
    _listeners.push_back({id, std::move(fn)});
    return id;
}

void ParticleSolver::RemoveCollisionCallback(int id) {
    for (auto& l : _listeners)
        if (l.id == id) l.fn = nullptr;  // compacted after the raise
    // While listeners are being called the entry is only emptied, because erasing would shift the
    // ones the loop in Step has yet to reach.
    if (!_raising) std::erase_if(_listeners, [](const Listener& l) { return !l.fn; });
}

// ---------------------------------------------------------------- step

void ParticleSolver::Step(float dt) {
    if (!(dt > 0)) return;
    if (_listDirty) {
        _activeList.clear();
        _maxRadius = 0.01f;
        for (size_t i = 0; i < _active.size(); ++i)
            if (_active[i]) {
                _activeList.push_back(static_cast<int>(i));
                _maxRadius = std::max(_maxRadius, _radius[i]);
            }
        _listDirty = false;
    }
    _stepDt = dt;
    _contacts.clear();
    CaptureColliders();
    _bodyMotion.assign(ParticleWorld::Find() ? ParticleWorld::Find()->links().size() : 0, BodyMotion{});
    const int subs = std::clamp(substeps, 1, 16);
    const int iters = std::clamp(iterations, 1, 32);
    const float h = dt / static_cast<float>(subs);
    // Neighbour pairs once a step, with a skin for the step's motion.
    _hash.Build(_pos, _activeList, 2.0f * _maxRadius);
    FindPairs();
    CollectLinks();
    for (int s = 0; s < subs; ++s) {
        if (s > 0)
            for (BodyMotion& m : _bodyMotion) m.moved += m.velocity * h;
        Predict(h);
        FindColliderCandidates();
        CatchCrossings();
        for (size_t a = 0; a < _actors.size(); ++a)
            if (_actors[a]->isActiveAndEnabled()) _actors[a]->BeginSubstep(*this, h);
        for (int it = 0; it < iters; ++it) {
            for (size_t a = 0; a < _actors.size(); ++a)
                if (_actors[a]->isActiveAndEnabled()) _actors[a]->SolveConstraints(*this, h);
            if (auto* w = ParticleWorld::Find())
                for (ParticleAttachment* at : w->attachments()) {
                    ParticleActor* act = at->actor();
                    if (act && act->solver() == this) at->Solve(h);
                }
            SolveParticleCollisions(h);
            SolveColliders(h, s == subs - 1 && it == iters - 1);
        }
        FinishVelocities(h);
        for (size_t a = 0; a < _actors.size(); ++a)
            if (_actors[a]->isActiveAndEnabled()) _actors[a]->EndSubstep(*this, h);
    }
    for (size_t a = 0; a < _actors.size(); ++a)
        if (_actors[a]->isActiveAndEnabled()) _actors[a]->AfterStep(*this, dt);

    if (!_contacts.empty() && !_listeners.empty()) {
        _raising = true;
        for (size_t i = 0; i < _listeners.size(); ++i)
            if (_listeners[i].fn) _listeners[i].fn(*this, _contacts);
        _raising = false;
        std::erase_if(_listeners, [](const Listener& l) { return !l.fn; });
    }
}

void ParticleSolver::Predict(float h) {
    const float keep = std::max(0.0f, 1.0f - damping * h);
    for (int i : _activeList) {
        size_t u = static_cast<size_t>(i);
        _prev[u] = _pos[u];
        if (_invMass[u] <= 0 || _pinned[u]) {
            _vel[u] = Vec3(0);
            continue;
        }
        Vec3 v = (_vel[u] + gravity * h) * keep;
        // The limit holds before the move: one substep never carries a particle further than it.
        const float s2 = glm::dot(v, v);
        if (!(s2 <= maxSpeed * maxSpeed)) v = std::isfinite(s2) && maxSpeed > 0 ? v * (maxSpeed / std::sqrt(s2)) : Vec3(0);
        _vel[u] = v;
        _pos[u] += v * h;
    }
}

void ParticleSolver::FindPairs() {
    // Pairs that may touch during this step: within their radii plus a skin for the motion.
    _pairs.clear();
    for (int i : _activeList) {
        size_t a = static_cast<size_t>(i);
        _hash.ForEachNear(_pos[a], [&](int j) {
            if (j <= i) return;  // each pair once, in index order
            size_t b = static_cast<size_t>(j);
            const bool sameFluid = _fluid[a] && _fluid[b] && _owner[a] == _owner[b];
            // Particles of equal phase ignore each other unless both collide with their own group.
            // Two particles of one fluid are let through for the minimum spacing kept in
            // SolveParticleCollisions.
            if (!sameFluid && _phase[a] == _phase[b] && !(_selfCollide[a] && _selfCollide[b])) return;
            // Two radii of 0.05 touch at 0.1 but are paired up to 0.15, as the list is not renewed
            // between substeps.
            float r = (_radius[a] + _radius[b]) * 1.5f;
            Vec3 d = _pos[a] - _pos[b];
            if (glm::dot(d, d) < r * r) _pairs.push_back({i, j});
        });
    }
}

void ParticleSolver::SolveParticleCollisions(float h) {
    (void)h;
    const float mu = std::clamp(particleFriction, 0.0f, 1.0f);
    for (const auto& [i, j] : _pairs) {
        size_t a = static_cast<size_t>(i), b = static_cast<size_t>(j);
        const float wa = _pinned[a] ? 0.0f : _invMass[a];
        const float wb = _pinned[b] ? 0.0f : _invMass[b];
        const float w = wa + wb;
        // Neither particle can move, and dividing by w below would fail.
        if (w <= 0) continue;
        // Particles of one fluid are spaced by its density constraint; this only keeps two
        // from sitting on top of each other.
        const bool sameFluid = _fluid[a] && _fluid[b] && _owner[a] == _owner[b];
        Vec3 d = _pos[a] - _pos[b];
        float r = (_radius[a] + _radius[b]) * (sameFluid ? 0.6f : 1.0f);
        float d2 = glm::dot(d, d);
        if (d2 >= r * r) continue;
        float len = std::sqrt(d2);
        // Particles in the same place have no direction between them, so they are parted
        // vertically.
        Vec3 n = len > 1e-7f ? d / len : Vec3(0, 1, 0);
        float pen = r - len;
        // The lighter particle moves more. With inverse masses 1 and 3 and an overlap of 0.04,
        // corr is 0.01 long, so the first moves 0.01 and the second 0.03.
        Vec3 corr = n * (pen / w);
        _pos[a] += corr * wa;
        _pos[b] -= corr * wb;
        // Friction: damp the relative sliding of the two particles in this substep.
        Vec3 rel = (_pos[a] - _prev[a]) - (_pos[b] - _prev[b]);
        Vec3 tan = rel - n * glm::dot(rel, n);
        // Dividing by w makes the two moves together remove the share mu of the sliding: at 0.2, a
        // slide of 0.01 becomes 0.008.
        Vec3 f = tan * (mu / w);
        _pos[a] -= f * wa;
        _pos[b] += f * wb;
    }
}

void ParticleSolver::CaptureColliders() {
    auto* w = ParticleWorld::Find();
    if (!w) return;
    for (ParticleColliderLink* l : w->links()) l->Capture();
}

void ParticleSolver::CollectLinks() {
    // Which links can touch particles, and through which bodies: the same for every substep.
    _linkInfo.clear();
    auto* w = ParticleWorld::Find();
    if (!w || _activeList.empty()) return;
    const auto& links = w->links();
    for (size_t li = 0; li < links.size(); ++li) {
        ParticleColliderLink* l = links[li];
        if (l->geometry().kind == ColliderGeometry::Kind::None) continue;
        Collider* col = l->sourceCollider();
        if (!col || col->isTrigger()) continue;
        ParticleRigidbodyLink* bodyLink = l->GetComponent<ParticleRigidbodyLink>();
        if (!bodyLink)
            if (Rigidbody* rb = col->attachedRigidbody()) bodyLink = rb->GetComponent<ParticleRigidbodyLink>();
        if (bodyLink && !bodyLink->isActiveAndEnabled()) bodyLink = nullptr;
        Rigidbody* body = bodyLink ? bodyLink->rigidbody() : nullptr;
        if (body && (body->isKinematic() || !(bodyLink->strength > 0))) body = nullptr;
        _linkInfo.push_back({l, bodyLink, body, static_cast<int>(li)});
    }
}

void ParticleSolver::FindColliderCandidates() {
    _candidates.clear();
    const float margin = std::max(0.0f, collisionMargin);
    for (size_t info = 0; info < _linkInfo.size(); ++info) {
        const LinkInfo& link = _linkInfo[info];
        ParticleColliderLink* l = link.link;
        const ColliderGeometry& g = l->geometry();
        const size_t li = static_cast<size_t>(link.motion);
        const Vec3 moved = li < _bodyMotion.size() ? _bodyMotion[li].moved : Vec3(0);
        // The skin covers how far a particle may travel in the substep's iterations.
        const float skin = 2.0f * _maxRadius + margin + l->thickness;
        const Vec3 lo = g.worldBounds.min() + moved - Vec3(skin), hi = g.worldBounds.max() + moved + Vec3(skin);
        const int linkPhase = l->phase();
        for (int i : _activeList) {
            // The whole path of the substep counts, so a fast particle is not missed.
            const Vec3 a = _pos[static_cast<size_t>(i)], b = _prev[static_cast<size_t>(i)];
            const Vec3 pmin = glm::min(a, b), pmax = glm::max(a, b);
            if (pmax.x < lo.x || pmax.y < lo.y || pmax.z < lo.z || pmin.x > hi.x || pmin.y > hi.y || pmin.z > hi.z) continue;
            if (_phase[static_cast<size_t>(i)] == linkPhase) continue;
            _candidates.push_back({i, static_cast<int>(info)});
        }
    }
}

void ParticleSolver::CatchCrossings() {
    // Where each candidate starts the substep, relative to its surface; and a particle that moved
    // further than its radius may have passed a thin shape: walk its path and stop it where it
    // first touches.
    _entry.assign(_candidates.size(), EntrySide{});
    const float margin = std::max(0.0f, collisionMargin);
    for (size_t c = 0; c < _candidates.size(); ++c) {
        const auto& [i, info] = _candidates[c];
        size_t u = static_cast<size_t>(i);
        if (_pinned[u] || _invMass[u] <= 0) continue;
        const LinkInfo& li = _linkInfo[static_cast<size_t>(info)];
        const float r = _radius[u] + li.link->thickness;
        if (!(r > 0)) continue;
        const ColliderGeometry& g = li.link->geometry();
        const Vec3 moved = _bodyMotion.empty() ? Vec3(0) : _bodyMotion[static_cast<size_t>(li.motion)].moved;
        const Vec3 from = _prev[u] - moved, to = _pos[u] - moved;
        SurfacePoint sp;
        if (g.Closest(from, r + margin, sp)) {
            // Near already: remember the side, unless it started deep inside (no side to trust).
            if (sp.distance > 0) _entry[c] = {sp.point, sp.normal};
            continue;
        }
        const float len = glm::length(to - from);
        if (!(len > r)) continue;
        auto touches = [&](const Vec3& p) { return g.Closest(p, r, sp) && sp.distance < r; };
        const int steps = std::min(256, static_cast<int>(std::ceil(len / (0.5f * r))));
        float outside = 0;
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            if (!touches(from + (to - from) * t)) {
                outside = t;
                continue;
            }
            float inside = t;
            for (int b = 0; b < 6; ++b) {
                const float mid = 0.5f * (outside + inside);
                (touches(from + (to - from) * mid) ? inside : outside) = mid;
            }
            const Vec3 stop = from + (to - from) * outside;
            if (g.Closest(stop, r + margin, sp) && sp.distance > 0) _entry[c] = {sp.point, sp.normal};
            _pos[u] = stop + moved;
            break;
        }
    }
}

void ParticleSolver::SolveColliders(float h, bool report) {
    const float margin = std::max(0.0f, collisionMargin);
    for (size_t c = 0; c < _candidates.size(); ++c) {
        const auto& [i, info] = _candidates[c];
        const LinkInfo& li = _linkInfo[static_cast<size_t>(info)];
        ParticleColliderLink* l = li.link;
        const ColliderGeometry& g = l->geometry();
        size_t u = static_cast<size_t>(i);
        const float r = _radius[u] + l->thickness;
        BodyMotion* motion = li.rigidbody && !_bodyMotion.empty() ? &_bodyMotion[static_cast<size_t>(li.motion)] : nullptr;
        const Vec3 moved = motion ? motion->moved : Vec3(0);
        SurfacePoint sp;
        if (!g.Closest(_pos[u] - moved, r + margin, sp)) continue;
        // Past the middle of a thin shape the nearest face is the far one: keep to the entry side.
        if (const EntrySide& e = _entry[c]; glm::dot(e.normal, sp.normal) < 0) {
            sp.normal = e.normal;
            sp.distance = glm::dot(_pos[u] - moved - e.point, e.normal);
            sp.point = _pos[u] - moved - e.normal * sp.distance;
        }
        sp.point += moved;
        const float gap = sp.distance - r;
        if (report && gap < margin) _contacts.push_back({i, l->colliderId(), gap, sp.point, sp.normal});
        // Touching (within the margin) rubs; only sinking in pushes out.
        if (gap >= margin || _pinned[u] || _invMass[u] <= 0) continue;
        const float wp = _invMass[u];
        // A dynamic body takes its share of each correction by its inverse mass at the contact,
        // and the particle the rest; without one the surface does not give.
        auto bodyShare = [&](const Vec3& dir) {
            return li.rigidbody ? li.body->strength * li.rigidbody->InverseMassAt(sp.point, dir) : 0.0f;
        };
        auto giveToBody = [&](const Vec3& bodyMove, float wb) {
            // bodyMove: how far the body's surface moves at the contact for its share.
            if (!motion || !(wb > 0)) return;
            const Vec3 impulse = bodyMove * (1.0f / (wb * h));
            li.body->Accumulate(impulse, sp.point);
            const float linear = li.body->strength * li.rigidbody->InverseMassAt(sp.point, Vec3(0));
            motion->velocity += impulse * linear;
            motion->moved += bodyMove;
        };
        // The surface's own motion this substep: a turning turntable carries, a pushed body gives way.
        const Vec3 surface = l->SurfaceMotion(sp.point) * (h / std::max(_stepDt, h)) + (motion ? motion->velocity * h : Vec3(0));
        if (gap < 0) {
            const float pen = -gap;
            // What the particle's approach this substep explains is a collision: shared with the
            // body by inverse mass, so neither leaves faster than they met. Older sinking-in is
            // only the particle's to undo; it must not turn into the body's speed.
            const float approach = std::max(0.0f, -glm::dot((_pos[u] - _prev[u]) - surface, sp.normal));
            const float shared = std::min(pen, approach);
            const float wb = bodyShare(sp.normal);
            _pos[u] += sp.normal * (pen - shared * wb / (wp + wb));
            giveToBody(-sp.normal * (shared * wb / (wp + wb)), wb);
        }
        const float mu = std::clamp(l->friction, 0.0f, 1.0f);
        Vec3 rel = (_pos[u] - _prev[u]) - surface;
        Vec3 tan = rel - sp.normal * glm::dot(rel, sp.normal);
        if (!(glm::dot(tan, tan) > 0)) continue;
        const float wb = bodyShare(tan);
        _pos[u] -= tan * (mu * wp / (wp + wb));
        giveToBody(tan * (mu * wb / (wp + wb)), wb);
    }
}

void ParticleSolver::FinishVelocities(float h) {
    const float inv = 1.0f / h;
    const float cap2 = maxSpeed * maxSpeed;
    for (int i : _activeList) {
        size_t u = static_cast<size_t>(i);
        Vec3 v = (_pos[u] - _prev[u]) * inv;
        float s2 = glm::dot(v, v);
        // Written as a negated comparison so that NaN enters the branch too. A finite speed of 40
        // with a limit of 20 halves the velocity but leaves the solved position alone.
        if (!(s2 <= cap2)) {
            // Too fast (or not a number): clamp, and keep a broken particle where it was.
            if (std::isfinite(s2)) v *= maxSpeed / std::sqrt(s2);
            else v = Vec3(0), _pos[u] = _prev[u];
        }
        _vel[u] = v;
    }
}

RT_REGISTER_COMPONENT(ParticleSolver);

}  // namespace rt
