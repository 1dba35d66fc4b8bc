#include <algorithm>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/RoutineRecord.h"
#include "runtime/core/Time.h"

namespace rt {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine of {} failed: {}", record && record->owner ? record->owner->name() : "?", e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

void detail::SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double value,
                     std::function<bool()> pred) {
    RoutineRecord* r = h.promise().record;
    if (!r) return;
    r->kind = kind;
    auto& t = TimeStateRef();
    switch (kind) {
        case WaitKind::Frames: r->frame = t.frameCount + static_cast<int64_t>(value); break;
        case WaitKind::Seconds: r->until = (t.inFixedStep ? t.fixedTime : t.time) + value; break;
        case WaitKind::RealSeconds: r->until = t.unscaledTime + value; break;
        case WaitKind::Until: r->pred = std::move(pred); break;
        default: break;
    }
    Engine::Current().FileWait(r);
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    RoutineRecord* p = parent.promise().record;
    Engine& e = Engine::Current();
    if (!p || !p->owner) {
        child.destroy();
        return false;
    }
    RoutineHandle h = e.StartRoutine(p->owner, Routine(child));
    auto it = e._routineById.find(h.id);
    if (!h || it == e._routineById.end() || it->second->done) return false;  // ended at once: go on
    RoutineRecord* c = it->second;
    c->parent = p;
    p->child = c;
    p->kind = WaitKind::Child;
    e.FileWait(p);
    return true;
}

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto rec = std::make_unique<RoutineRecord>();
    RoutineRecord* r = rec.get();
    r->id = _nextRoutine++;
    r->h = h;
    r->owner = owner;
    h.promise().record = r;
    _routines.push_back(std::move(rec));
    _routineById[r->id] = r;
    owner->_routines.push_back(r->id);
    ResumeRoutine(r);
    return RoutineHandle{r->id};
}

void Engine::ResumeRoutine(RoutineRecord* r) {
    if (r->done || r->cancelled || r->running) return;
    RoutineRecord* prev = _runningRoutine;
    _runningRoutine = r;
    r->running = true;
    r->kind = WaitKind::None;
    ++r->waitSeq;
    r->h.resume();
    r->running = false;
    _runningRoutine = prev;
    if (r->h.done()) {
        FinishRoutine(r);
    } else if (r->cancelled) {
        r->h.destroy();
        r->h = {};
        r->done = true;
        _routinesEnded = true;
    }
}

void Engine::FinishRoutine(RoutineRecord* r) {
    r->done = true;
    _routinesEnded = true;
    if (r->h) {
        r->h.destroy();
        r->h = {};
    }
    if (r->owner) {
        auto& ids = r->owner->_routines;
        ids.erase(std::remove(ids.begin(), ids.end(), r->id), ids.end());
    }
    RoutineRecord* parent = r->parent;
    r->parent = nullptr;
    if (parent && !parent->done && !parent->cancelled && parent->child == r) {
        parent->child = nullptr;
        ResumeRoutine(parent);
    }
}

void Engine::StopRoutine(uint64_t id) {
    auto it = _routineById.find(id);
    if (it == _routineById.end()) return;
    RoutineRecord* r = it->second;
    if (r->done || r->cancelled) return;
    r->cancelled = true;
    if (r->child) {
        r->child->parent = nullptr;
        StopRoutine(r->child->id);
        r->child = nullptr;
    }
    if (RoutineRecord* p = r->parent) {
        // The waiting parent goes on next frame as if the child had ended.
        r->parent = nullptr;
        p->child = nullptr;
        p->kind = WaitKind::Frames;
        p->frame = TimeStateRef().frameCount + 1;
        FileWait(p);
    }
    if (r->owner) {
        auto& ids = r->owner->_routines;
        ids.erase(std::remove(ids.begin(), ids.end(), r->id), ids.end());
    }
    if (!r->running) {
        if (r->h) r->h.destroy();
        r->h = {};
        r->done = true;
        _routinesEnded = true;
    }
}

bool Engine::IsRoutineRunning(uint64_t id) const {
    auto it = _routineById.find(id);
    return it != _routineById.end() && !it->second->done && !it->second->cancelled;
}

void Engine::StopRoutinesOf(Behaviour* owner) {
    auto ids = owner->_routines;
    for (uint64_t id : ids) StopRoutine(id);
    owner->_routines.clear();
}

namespace {

bool EarlierWake(const RoutineWaitEntry& a, const RoutineWaitEntry& b) {
    // std heaps keep the greatest on top: "greater" puts the earliest wake there.
    return a.key != b.key ? a.key > b.key : a.id > b.id;
}

bool LaterId(const RoutineWaits::Candidate& a, const RoutineWaits::Candidate& b) { return a.id > b.id; }

// Whether a wait other than Until is over in this pass.
bool WaitOver(const RoutineRecord& r, WaitKind pass, const TimeState& t) {
    switch (r.kind) {
        case WaitKind::Frames: return pass == WaitKind::Frames && t.frameCount >= r.frame;
        case WaitKind::Seconds: return pass == WaitKind::Frames && t.time + 1e-6 >= r.until;
        case WaitKind::RealSeconds: return pass == WaitKind::Frames && t.unscaledTime + 1e-6 >= r.until;
        case WaitKind::Until: return pass == WaitKind::Frames;  // its condition is asked when reached
        case WaitKind::EndOfFrame: return pass == WaitKind::EndOfFrame;
        case WaitKind::FixedStep: return pass == WaitKind::FixedStep;
        default: return false;
    }
}

void PushHeap(std::vector<RoutineWaitEntry>& heap, RoutineWaitEntry e) {
    heap.push_back(e);
    std::push_heap(heap.begin(), heap.end(), EarlierWake);
}

}  // namespace

void Engine::FileWait(RoutineRecord* r) {
    const uint32_t seq = ++r->waitSeq;
    switch (r->kind) {
        case WaitKind::Frames: PushHeap(_waits.frames, {static_cast<double>(r->frame), r->id, seq}); break;
        case WaitKind::Seconds: PushHeap(_waits.seconds, {r->until, r->id, seq}); break;
        case WaitKind::RealSeconds: PushHeap(_waits.realSeconds, {r->until, r->id, seq}); break;
        case WaitKind::Until: _waits.until.push_back({0, r->id, seq}); break;
        case WaitKind::EndOfFrame: _waits.endOfFrame.push_back({0, r->id, seq}); break;
        case WaitKind::FixedStep: _waits.fixedStep.push_back({0, r->id, seq}); break;
        default: return;
    }
    // A routine the pass under way has not reached yet may still go on in it.
    if (_waits.inPass && r->id > _waits.cursor && WaitOver(*r, _waits.passKind, TimeStateRef())) PushCandidate(r);
}

void Engine::PushCandidate(RoutineRecord* r) {
    _waits.pass.push_back({r->id, r->waitSeq, r});
    std::push_heap(_waits.pass.begin(), _waits.pass.end(), LaterId);
}

void Engine::TakeFiled(std::vector<RoutineWaitEntry>& list) {
    for (const RoutineWaitEntry& e : list) {
        auto it = _routineById.find(e.id);
        if (it != _routineById.end() && it->second->waitSeq == e.seq) PushCandidate(it->second);
    }
    list.clear();  // those still waiting are filed again as the pass meets them
}

void Engine::TakeDue(std::vector<RoutineWaitEntry>& heap, double now) {
    while (!heap.empty() && heap.front().key <= now) {
        RoutineWaitEntry e = heap.front();
        std::pop_heap(heap.begin(), heap.end(), EarlierWake);
        heap.pop_back();
        auto it = _routineById.find(e.id);
        if (it != _routineById.end() && it->second->waitSeq == e.seq) PushCandidate(it->second);
    }
}

void Engine::RunRoutines(WaitKind pass) {
    ++_routinePass;
    const auto& t = TimeStateRef();
    _waits.pass.clear();
    switch (pass) {
        case WaitKind::Frames:
            TakeDue(_waits.frames, static_cast<double>(t.frameCount));
            TakeDue(_waits.seconds, t.time + 1e-6);
            TakeDue(_waits.realSeconds, t.unscaledTime + 1e-6);
            TakeFiled(_waits.until);
            break;
        case WaitKind::EndOfFrame: TakeFiled(_waits.endOfFrame); break;
        case WaitKind::FixedStep: TakeFiled(_waits.fixedStep); break;
        default: return;
    }
    if (_waits.pass.empty()) return;
    _waits.inPass = true;
    _waits.passKind = pass;
    _waits.cursor = 0;
    while (!_waits.pass.empty()) {
        std::pop_heap(_waits.pass.begin(), _waits.pass.end(), LaterId);
        RoutineWaits::Candidate c = _waits.pass.back();
        _waits.pass.pop_back();
        RoutineRecord* r = c.r;
        if (r->waitSeq != c.seq || c.id <= _waits.cursor) continue;
        _waits.cursor = c.id;
        if (r->done || r->cancelled) continue;
        if (r->running) {  // cannot go on now; keep it waiting
            FileWait(r);
            continue;
        }
        bool ready = false;
        if (r->kind == WaitKind::Until) {
            try {
                ready = !r->pred || r->pred();
            } catch (const std::exception& e) {
                Log::Error("Routine condition failed: {}", e.what());
                StopRoutine(r->id);
                continue;
            }
            if (!ready) {
                _waits.until.push_back({0, r->id, r->waitSeq});
                continue;
            }
        } else if (!WaitOver(*r, pass, t)) {
            continue;  // still filed under its wait
        }
        r->lastPass = _routinePass;
        ResumeRoutine(r);
    }
    _waits.inPass = false;
}

void Engine::CompactWaits() {
    auto live = [&](const RoutineWaitEntry& e) {
        auto it = _routineById.find(e.id);
        return it != _routineById.end() && it->second->waitSeq == e.seq;
    };
    for (auto* heap : {&_waits.seconds, &_waits.realSeconds, &_waits.frames}) {
        std::erase_if(*heap, [&](const RoutineWaitEntry& e) { return !live(e); });
        std::make_heap(heap->begin(), heap->end(), EarlierWake);
    }
    for (auto* list : {&_waits.until, &_waits.endOfFrame, &_waits.fixedStep})
        std::erase_if(*list, [&](const RoutineWaitEntry& e) { return !live(e); });
}

void Engine::PruneRoutines() {
    if (_runningRoutine || !_routinesEnded) return;
    _routinesEnded = false;
    auto keep = std::remove_if(_routines.begin(), _routines.end(), [&](const std::unique_ptr<RoutineRecord>& r) {
        if (!r->done) return false;
        _routineById.erase(r->id);
        return true;
    });
    _routines.erase(keep, _routines.end());
    // Stopped routines leave entries behind until their wake comes; long waits would pile up.
    if (_waits.Filed() > 2 * _routines.size() + 64) CompactWaits();
}

// ---------------------------------------------------------------- Behaviour side

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!isActiveAndEnabled() || IsDestroyed()) {
        Log::Warning("StartRoutine: {} is not active, the routine is not started", name());
        return {};
    }
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (!handle) return;
    // Only this behaviour's own routines.
    if (std::find(_routines.begin(), _routines.end(), handle.id) != _routines.end())
        Engine::Current().StopRoutine(handle.id);
    handle = {};
}

void Behaviour::StopAllRoutines() {
    if (_routines.empty() || !Engine::HasCurrent()) return;
    Engine::Current().StopRoutinesOf(this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return handle && std::find(_routines.begin(), _routines.end(), handle.id) != _routines.end() &&
           Engine::Current().IsRoutineRunning(handle.id);
}

namespace {
Routine InvokeAfter(std::function<void()> fn, float seconds) {
    co_await Seconds(seconds);
    fn();
}
}  // namespace

RoutineHandle Behaviour::Invoke(std::function<void()> fn, float seconds) {
    return StartRoutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace rt
