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
    r->h.resume();
    r->running = false;
    _runningRoutine = prev;
    if (r->h.done()) {
        FinishRoutine(r);
    } else if (r->cancelled) {
        r->h.destroy();
        r->h = {};
        r->done = true;
    }
}

void Engine::FinishRoutine(RoutineRecord* r) {
    r->done = true;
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
    }
    if (r->owner) {
        auto& ids = r->owner->_routines;
        ids.erase(std::remove(ids.begin(), ids.end(), r->id), ids.end());
    }
    if (!r->running) {
        if (r->h) r->h.destroy();
        r->h = {};
        r->done = true;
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

void Engine::RunRoutines(WaitKind pass) {
    ++_routinePass;
    const auto& t = TimeStateRef();
    for (size_t i = 0; i < _routines.size(); ++i) {
        RoutineRecord* r = _routines[i].get();
        if (r->done || r->cancelled || r->running || r->lastPass == _routinePass) continue;
        bool ready = false;
        switch (r->kind) {
            case WaitKind::Frames: ready = pass == WaitKind::Frames && t.frameCount >= r->frame; break;
            case WaitKind::Seconds: ready = pass == WaitKind::Frames && t.time + 1e-6 >= r->until; break;
            case WaitKind::RealSeconds: ready = pass == WaitKind::Frames && t.unscaledTime + 1e-6 >= r->until; break;
            case WaitKind::Until:
                if (pass == WaitKind::Frames) {
                    try {
                        ready = !r->pred || r->pred();
                    } catch (const std::exception& e) {
                        Log::Error("Routine condition failed: {}", e.what());
                        StopRoutine(r->id);
                    }
                }
                break;
            case WaitKind::EndOfFrame: ready = pass == WaitKind::EndOfFrame; break;
            case WaitKind::FixedStep: ready = pass == WaitKind::FixedStep; break;
            default: break;
        }
        if (!ready) continue;
        r->lastPass = _routinePass;
        ResumeRoutine(r);
    }
}

void Engine::PruneRoutines() {
    if (_runningRoutine) return;
    auto keep = std::remove_if(_routines.begin(), _routines.end(), [&](const std::unique_ptr<RoutineRecord>& r) {
        if (!r->done) return false;
        _routineById.erase(r->id);
        return true;
    });
    _routines.erase(keep, _routines.end());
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
