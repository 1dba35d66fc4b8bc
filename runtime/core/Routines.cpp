#include <algorithm>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/RoutineRecord.h"
#include "runtime/core/Time.h"

namespace rt {

// Rethrows the current exception only to sort it by type. Nothing is passed on, so the coroutine
// goes to its final suspension and ResumeRoutine finishes it as a normal end, which also lets a
// waiting parent go on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine of {} failed: {}", record && record->owner ? record->owner->name() : "?", e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

// Turns a relative wait into an absolute wake point: a wait of 2 frames made in frame 10 is stored
// as frame 12. A coroutine that has no record was not started by the engine, and its wait is not
// stored.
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
    if (Engine::HasCurrent()) Engine::Current().IndexWait(r);
}

// The serial is raised before the entry is filed, so an entry left over from an earlier wait no
// longer matches: once a new wait has taken serial 4, an entry with serial 3 is stale. Child waits
// get no entry, because the end of the child wakes them.
void Engine::IndexWait(RoutineRecord* r) {
    const uint32_t serial = ++r->waitSerial;
    switch (r->kind) {
        case WaitKind::Frames: _waits.Add(RoutineWaits::Frames, static_cast<double>(r->frame), r->id, serial); break;
        case WaitKind::Seconds: _waits.Add(RoutineWaits::Seconds, r->until, r->id, serial); break;
        case WaitKind::RealSeconds: _waits.Add(RoutineWaits::RealSeconds, r->until, r->id, serial); break;
        case WaitKind::Until: _waits.Add(RoutineWaits::Polled, 0, r->id, serial); break;
        case WaitKind::EndOfFrame: _waits.Add(RoutineWaits::EndOfFrame, 0, r->id, serial); break;
        case WaitKind::FixedStep: _waits.Add(RoutineWaits::FixedStep, 0, r->id, serial); break;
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
    if (p->cancelled) {
        // The child's first steps stopped this routine: the child goes with it, or it would
        // outlive its parent and later resume a record already freed.
        e.StopRoutine(c->id);
        return true;
    }
    c->parent = p;
    p->child = c;
    p->kind = WaitKind::Child;
    return true;
}

// Needs a non-null owner. The returned handle may name a routine that has already ended, because
// the body runs here up to its first wait.
RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto rec = std::make_unique<RoutineRecord>();
    RoutineRecord* r = rec.get();
    // Ids only grow, so sorting by id gives the start order that RunRoutines keeps.
    r->id = _nextRoutine++;
    r->h = h;
    r->owner = owner;
    h.promise().record = r;
    _routines.push_back(std::move(rec));
    _routineById[r->id] = r;
    owner->_routines.push_back(r->id);
    // Comes last because the body may start children or stop itself, which needs the record, the
    // map entry and the owner's list in place.
    ResumeRoutine(r);
    return RoutineHandle{r->id};
}

void Engine::ResumeRoutine(RoutineRecord* r) {
    if (r->done || r->cancelled || r->running) return;
    RoutineRecord* prev = _runningRoutine;
    _runningRoutine = r;
    r->running = true;
    r->kind = WaitKind::None;
    r->pred = nullptr;  // the wait is over: what its condition captured goes now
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
    r->pred = nullptr;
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
        IndexWait(p);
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
    // A condition's captures (shared owners of loads, say) go with the routine, while what they
    // point at still exists, not when the record is pruned or the engine ends. A condition that
    // stops its own routine is held by RunRoutines until it returns.
    r->pred = nullptr;
    _routinesEnded = true;
}

// Running here means not yet ended, so a waiting routine counts too. A pruned id is simply not
// found.
bool Engine::IsRoutineRunning(uint64_t id) const {
    auto it = _routineById.find(id);
    return it != _routineById.end() && !it->second->done && !it->second->cancelled;
}

void Engine::StopRoutinesOf(Behaviour* owner) {
    // A copy, because StopRoutine erases from the owner's list during the loop.
    auto ids = owner->_routines;
    for (uint64_t id : ids) StopRoutine(id);
    owner->_routines.clear();
}

void Engine::RunRoutines(WaitKind pass) {
    ++_routinePass;
    const auto& t = TimeStateRef();
    // The routines that may go on, visited in the order they were started, as a scan of all of
    // them would; routines started during the pass join it, as they would at the scan's end.
    std::vector<RoutineWaits::Entry> due;
    due.swap(_dueScratch);
    uint64_t visited = 0;  // the highest id visited so far
    for (;;) {
        due.clear();
        if (pass == WaitKind::Frames) {
            _waits.TakeDue(RoutineWaits::Frames, static_cast<double>(t.frameCount), due);
            _waits.TakeDue(RoutineWaits::Seconds, t.time + 1e-6, due);
            _waits.TakeDue(RoutineWaits::RealSeconds, t.unscaledTime + 1e-6, due);
            _waits.TakeDue(RoutineWaits::Polled, 0, due);
        } else if (pass == WaitKind::EndOfFrame) {
            _waits.TakeDue(RoutineWaits::EndOfFrame, 0, due);
        } else if (pass == WaitKind::FixedStep) {
            _waits.TakeDue(RoutineWaits::FixedStep, 0, due);
        }
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        bool visitedAny = false;
        for (const auto& e : due) {
            auto it = _routineById.find(e.id);
            if (it == _routineById.end()) continue;
            RoutineRecord* r = it->second;
            if (r->done || r->cancelled || r->waitSerial != e.serial) continue;  // moved on or gone
            // Seen in an earlier round of this pass, or busy: it keeps its wait for later.
            if (e.id <= visited || r->running || r->lastPass == _routinePass) {
                IndexWaitAgain(r, e);
                continue;
            }
            visitedAny = true;
            bool ready = false;
            switch (r->kind) {
                case WaitKind::Frames: ready = t.frameCount >= r->frame; break;
                case WaitKind::Seconds: ready = t.time + 1e-6 >= r->until; break;
                case WaitKind::RealSeconds: ready = t.unscaledTime + 1e-6 >= r->until; break;
                case WaitKind::Until: {
                    // Called from a local: the condition may stop its own routine, which drops
                    // the record's copy while it runs.
                    std::function<bool()> pred = std::move(r->pred);
                    try {
                        ready = !pred || pred();
                    } catch (const std::exception& ex) {
                        Log::Error("Routine condition failed: {}", ex.what());
                        StopRoutine(r->id);
                        continue;
                    }
                    if (r->done || r->cancelled || r->waitSerial != e.serial) continue;
                    if (!ready) r->pred = std::move(pred);
                    break;
                }
                case WaitKind::EndOfFrame:
                case WaitKind::FixedStep: ready = true; break;
                default: break;
            }
            if (!ready) {
                IndexWaitAgain(r, e);
                continue;
            }
            r->lastPass = _routinePass;
            ResumeRoutine(r);
        }
        if (!visitedAny) break;
        for (const auto& e : due) visited = std::max(visited, e.id);
        // Another round only for routines started during this one.
        if (_nextRoutine - 1 <= visited) break;
    }
    due.clear();
    _dueScratch.swap(due);
}

// Puts a wait that was taken out but did not go on back where it was.
void Engine::IndexWaitAgain(RoutineRecord* r, const RoutineWaits::Entry& e) {
    // Keeps the entry's serial, unlike IndexWait: no new wait has begun, so the entry must go on
    // matching the record.
    switch (r->kind) {
        case WaitKind::Frames: _waits.Add(RoutineWaits::Frames, e.at, e.id, e.serial); break;
        case WaitKind::Seconds: _waits.Add(RoutineWaits::Seconds, e.at, e.id, e.serial); break;
        case WaitKind::RealSeconds: _waits.Add(RoutineWaits::RealSeconds, e.at, e.id, e.serial); break;
        case WaitKind::Until: _waits.Add(RoutineWaits::Polled, 0, e.id, e.serial); break;
        case WaitKind::EndOfFrame: _waits.Add(RoutineWaits::EndOfFrame, 0, e.id, e.serial); break;
        case WaitKind::FixedStep: _waits.Add(RoutineWaits::FixedStep, 0, e.id, e.serial); break;
        default: break;
    }
}

// The map entry goes while the record can still give its id. With 10 records left, up to 84 wait
// entries are tolerated before the stale ones are cleared out.
void Engine::PruneRoutines() {
    if (_runningRoutine || !_routinesEnded) return;
    _routinesEnded = false;
    auto keep = std::remove_if(_routines.begin(), _routines.end(), [&](const std::unique_ptr<RoutineRecord>& r) {
        if (!r->done) return false;
        _routineById.erase(r->id);
        return true;
    });
    _routines.erase(keep, _routines.end());
    // Waits of stopped routines stay in the index until met; clear them out when they pile up.
    if (_waits.size() > 2 * _routines.size() + 64)
        _waits.Compact([&](const RoutineWaits::Entry& e) {
            auto it = _routineById.find(e.id);
            return it == _routineById.end() || it->second->done || it->second->cancelled ||
                   it->second->waitSerial != e.serial;
        });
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
    // Cleared even when the id is not in this behaviour's list and nothing was stopped.
    handle = {};
}

void Behaviour::StopAllRoutines() {
    if (_routines.empty() || !Engine::HasCurrent()) return;
    Engine::Current().StopRoutinesOf(this);
}

// False for another behaviour's routine, even one that is still going.
bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return handle && std::find(_routines.begin(), _routines.end(), handle.id) != _routines.end() &&
           Engine::Current().IsRoutineRunning(handle.id);
}

namespace {
// Takes its parameters by value, so the coroutine frame holds its own copies; references could
// dangle once Invoke has returned.
Routine InvokeAfter(std::function<void()> fn, float seconds) {
    co_await Seconds(seconds);
    fn();
}
}  // namespace

// The callback is not called if this behaviour is inactive now, or if the routine is stopped
// before the delay is over.
RoutineHandle Behaviour::Invoke(std::function<void()> fn, float seconds) {
    return StartRoutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace rt
