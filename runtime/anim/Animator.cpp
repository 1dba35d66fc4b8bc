/*
 * Plays the states of an animator controller, layer by layer, and raises the events of their
 * clips. EnsureRuntime builds the parameter values and layer positions, and _built records which
 * controller they belong to. In each Animators phase the service steps its live animators; Step
 * advances the layers, gathers events and chooses transitions. Deliver runs after all layers are
 * done, because a receiver may play another state, swap the controller or destroy the animator.
 */
#include "runtime/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "runtime/core/Behaviour.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

namespace rt {

// ---------------------------------------------------------------- controller and parameters

void Animator::SetController(AnimatorController* c) {
    // Lets go of a controller held through the shared overload. This one is not held in _owned, so
    // something else has to keep it alive.
    _owned.reset();
    controller = c;
    // Forgetting the built controller forces a rebuild even when the same one is set again, so its
    // parameters and states return to their defaults.
    _built = nullptr;
    EnsureRuntime();
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    _owned = std::move(c);
    controller = _owned.get();
    _built = nullptr;
    EnsureRuntime();
}

const AnimatorController* Animator::runtimeController() const { return Ctl(); }

const AnimatorController* Animator::Ctl() const { return controller.get(); }

void Animator::EnsureRuntime() {
    const AnimatorController* c = Ctl();
    // Only the pointer is compared, so edits inside the same controller go unnoticed until Rebind.
    if (c == _built) return;
    _built = c;
    _values.clear();
    _layers.clear();
    if (!c) return;
    // Values keep the order of the controller's parameters, so one index serves both lists. They
    // must be filled before the layers begin, since Begin reads a state's speed parameter.
    for (auto& p : c->parameters) _values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    _layers.resize(c->layers.size());
    for (size_t i = 0; i < _layers.size(); ++i) Begin(_layers[i].current, static_cast<int>(i), c->layers[i].defaultState, 0);
}

void Animator::Rebind() {
    _built = nullptr;
    EnsureRuntime();
}

// Shared lookup of the setters and getters. A missing name or a wrong type is logged and gives -1,
// on which setters do nothing and getters return false or 0.
int Animator::Param(std::string_view n, AnimatorParameterType type, const char* op) const {
    const AnimatorController* c = Ctl();
    int i = c ? c->FindParameter(n) : -1;
    if (i < 0) {
        Log::Warning("Animator {}: {}: parameter \"{}\" does not exist", gameObject() ? gameObject()->name() : "?", op, n);
        return -1;
    }
    if (c->parameters[i].type != type) {
        Log::Warning("Animator {}: {}: parameter \"{}\" has another type", gameObject() ? gameObject()->name() : "?", op, n);
        return -1;
    }
    // The index is valid only for values built from this controller. The const getters come
    // through here too, hence the cast.
    if (_built != c) const_cast<Animator*>(this)->EnsureRuntime();
    return i;
}

void Animator::SetTrigger(std::string_view n) {
    // The trigger stays set until Step takes a transition that has it as a condition, or until
    // ResetTrigger or a rebuild clears it.
    if (int i = Param(n, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) _values[i].b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = Param(n, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) _values[i].b = false;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (int i = Param(n, AnimatorParameterType::Bool, "SetBool"); i >= 0) _values[i].b = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = Param(n, AnimatorParameterType::Int, "SetInteger"); i >= 0) _values[i].i = v;
}
void Animator::SetFloat(std::string_view n, float v) {
    // A NaN would fail every Greater and Less condition, and would freeze a state that uses the
    // parameter as its speed factor.
    if (!std::isfinite(v)) {
        Log::Warning("Animator {}: SetFloat: \"{}\" refuses a value that is not finite",
                     gameObject() ? gameObject()->name() : "?", n);
        return;
    }
    if (int i = Param(n, AnimatorParameterType::Float, "SetFloat"); i >= 0) _values[i].f = v;
}
bool Animator::GetBool(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && _values[i].b;
}
int Animator::GetInteger(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? _values[i].i : 0;
}
float Animator::GetFloat(std::string_view n) const {
    int i = Param(n, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? _values[i].f : 0;
}
bool Animator::HasParameter(std::string_view n) const { return Ctl() && Ctl()->FindParameter(n) >= 0; }
int Animator::parameterCount() const { return Ctl() ? static_cast<int>(Ctl()->parameters.size()) : 0; }
int Animator::layerCount() const { return Ctl() ? static_cast<int>(Ctl()->layers.size()) : 0; }

// ---------------------------------------------------------------- queries

float Animator::StateSpeed(const AnimatorStateDef& s) const {
    // A negative index means that the state has no speed parameter, and the factor is 1. A state
    // speed of 2 with a parameter of 0.5 gives 1; the animator's own speed is multiplied in by
    // Begin and Advance.
    float m = s.speedParameter >= 0 && s.speedParameter < static_cast<int>(_values.size()) ? _values[s.speedParameter].f : 1.0f;
    return s.speed * m;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    const AnimatorController* c = Ctl();
    // Until the runtime is rebuilt for a new controller, the layer and state indices belong to the
    // old one and must not index the new lists.
    if (!c || c != _built || p.state < 0) return info;
    const AnimatorStateDef& s = c->layers[layer].states[p.state];
    info.name = s.name;
    info.length = s.length;
    // The position counts clip lengths and is not wrapped: 2.25 is a quarter of the way through
    // the third pass of a loop.
    info.normalizedTime = static_cast<float>(p.position);
    info.speed = StateSpeed(s);
    info.speedMultiplier = s.speedParameter >= 0 ? _values[s.speedParameter].f : 1.0f;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    return Info(layer, _layers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // The next slot keeps old data once a transition ends, so it is read only during one.
    if (layer < 0 || layer >= static_cast<int>(_layers.size()) || !_layers[layer].inTransition) return {};
    return Info(layer, _layers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(_layers.size()) && _layers[layer].inTransition;
}

float Animator::GetCurrentClipLength(int layer) const { return GetCurrentAnimatorStateInfo(layer).length; }

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureRuntime();
    const AnimatorController* c = Ctl();
    if (!c || layer < 0 || layer >= static_cast<int>(_layers.size())) return false;
    int s = c->layers[layer].FindState(state);
    if (s < 0) {
        Log::Warning("Animator {}: Play: no state \"{}\" in layer {}", gameObject() ? gameObject()->name() : "?", state, layer);
        return false;
    }
    // Drops a running transition, so its target can't replace the requested state later. Playing
    // the state that is already current restarts it.
    _layers[layer].inTransition = false;
    Begin(_layers[layer].current, layer, s, std::clamp(normalizedTime, 0.0f, 1.0f));
    return true;
}

// ---------------------------------------------------------------- stepping

void Animator::Begin(Playing& p, int layer, int state, float normalizedStart) {
    p.state = state;
    // The index is not checked here, so callers must pass a state that exists in this layer.
    const AnimatorStateDef& s = Ctl()->layers[layer].states[state];
    // A state entered while playing backwards starts from the end of its clip.
    p.position = speed * StateSpeed(s) < 0 ? 1.0 - normalizedStart : normalizedStart;
    // Counts the clip lengths covered in either direction. Exit times are compared with this and
    // not with the position, which may start anywhere and run backwards.
    p.played = 0;
    // Makes the first step that moves include the entry point, without which an event at time 0
    // would be missed.
    p.fresh = true;
}

// Moves one playing state by dt and appends the events it passes to out, without calling any
// receiver.
void Animator::Advance(int layer, Playing& p, float dt, std::vector<AnimationEvent>& out) {
    const AnimatorStateDef& s = Ctl()->layers[layer].states[p.state];
    const double rate = static_cast<double>(speed) * StateSpeed(s);
    if (std::isnan(rate) || rate == 0 || dt <= 0) return;  // frozen: nothing moves, entry events wait
    const bool forward = rate > 0;
    double a = p.position, b;
    if (s.length <= 0) {  // an empty clip is over as soon as it starts
        // Completing at least one length at once lets an exit time of up to 1 pass, where dividing
        // by the length would fail.
        b = forward ? std::max(a, 1.0) : std::min(a, 0.0);
        p.played = std::max(p.played, 1.0);
    } else {
        // However fast the speed, a step moves a bounded number of clip lengths, so positions
        // stay finite (a loop raises at most kMaxPasses passes of events a step anyway).
        constexpr double kMaxLengthsPerStep = 1e6;
        // Converts seconds to clip lengths: rate 2, dt 0.1 and a clip of 0.5 seconds move the
        // position by 0.4.
        double delta = std::clamp(rate * dt / s.length, -kMaxLengthsPerStep, kMaxLengthsPerStep);
        b = a + delta;
        p.played += std::abs(delta);
    }
    // Stored before events are made, so the state info in each event shows the position at the end
    // of the step.
    p.position = b;
    const bool fresh = p.fresh;
    p.fresh = false;
    if (s.events.empty()) return;

    auto emit = [&](const AnimationEventDef& ev) {
        AnimationEvent e;
        e.functionName = ev.function;
        e.floatParameter = ev.floatParameter;
        e.intParameter = ev.intParameter;
        e.stringParameter = ev.stringParameter;
        e.objectReferenceParameter = ev.object.get();
        e.time = ev.time;
        e.animatorStateInfo = Info(layer, p);
        e.animator = this;
        out.push_back(std::move(e));
    };
    const double lo = std::min(a, b), hi = std::max(a, b);
    // The range played this step, as (a, b] forward or [b, a) backward; the entry point counts once.
    auto inRange = [&](double x) {
        // Leaving out the start keeps steps from sharing an event: going 0.2 to 0.5 and then 0.5
        // to 0.8, one at 0.5 is raised by the first step only.
        if (forward) return (x > lo || (fresh && x >= lo)) && x <= hi;
        return x >= lo && (x < hi || (fresh && x <= hi));
    };
    if (!s.loop || s.length <= 0) {
        for (auto& ev : s.events) {
            // Without a length all events sit at 0, which the first moving step covers when the
            // clip is entered at its normal start, forward or backward.
            double e = s.length > 0 ? ev.time / s.length : 0.0;
            if (inRange(e)) emit(ev);
        }
        return;
    }
    // Looping: every pass over an event raises it once, in playing order.
    // Counted in whole passes: at large positions k + 1 == k in doubles, so k never steps.
    constexpr int kMaxPasses = 64;
    // From 0.8 to 2.1 the passes 0, 1 and 2 are searched. An event at 0.9 of the clip matches at
    // 0.9 and 1.9, while 2.9 lies beyond the range.
    double first = std::floor(lo), last = std::floor(hi);
    // After a huge step only the latest passes raise events; the position has still moved the
    // whole way.
    if (last - first > kMaxPasses) first = last - kMaxPasses;
    const int passes = static_cast<int>(last - first);
    if (forward) {
        for (int i = 0; i <= passes; ++i)
            for (auto& ev : s.events)
                if (inRange(first + i + ev.time / s.length)) emit(ev);
    } else {
        // Goes from the last pass down and through the events in reverse. Playing order relies on
        // s.events being sorted by rising time, as nothing here sorts them.
        for (int i = 0; i <= passes; ++i)
            for (auto it = s.events.rbegin(); it != s.events.rend(); ++it)
                if (inRange(last - i + it->time / s.length)) emit(*it);
    }
}

bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    const AnimatorController* c = Ctl();
    // All conditions must hold, so a transition without conditions passes at once. Their parameter
    // indices are used unchecked and must fit the controller.
    for (auto& cond : t.conditions) {
        const Value& v = _values[cond.parameter];
        switch (c->parameters[cond.parameter].type) {
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                // Mode If wants the value true, and any other mode wants it false.
                if ((cond.mode == AnimatorConditionMode::If) != v.b) return false;
                break;
            case AnimatorParameterType::Float:
                if (cond.mode == AnimatorConditionMode::Greater && !(v.f > cond.threshold)) return false;
                if (cond.mode == AnimatorConditionMode::Less && !(v.f < cond.threshold)) return false;
                break;
            case AnimatorParameterType::Int: {
                // Integers are compared as floats, which hold whole numbers exactly up to
                // 16777216.
                float i = static_cast<float>(v.i);
                if (cond.mode == AnimatorConditionMode::Greater && !(i > cond.threshold)) return false;
                if (cond.mode == AnimatorConditionMode::Less && !(i < cond.threshold)) return false;
                if (cond.mode == AnimatorConditionMode::Equals && i != cond.threshold) return false;
                if (cond.mode == AnimatorConditionMode::NotEqual && i == cond.threshold) return false;
                break;
            }
        }
    }
    return true;
}

void Animator::Step(float dt) {
    EnsureRuntime();
    const AnimatorController* c = Ctl();
    if (!c) return;
    std::vector<AnimationEvent> events;
    for (size_t li = 0; li < _layers.size(); ++li) {
        const int layer = static_cast<int>(li);
        const AnimatorLayerDef& def = c->layers[li];
        LayerRun& run = _layers[li];
        // Has to be read before Advance, because the exit test of a loop compares the amount
        // played before and after this step.
        const double before = run.current.played;
        Advance(layer, run.current, dt, events);
        // During a transition both states move and both raise events, but no new transition is
        // considered until it ends.
        if (run.inTransition) {
            Advance(layer, run.next, dt, events);
            // The animator's speed shortens transitions as well: at speed 2 a duration of 0.5
            // takes 0.25 seconds. At speed 0 the transition stands still.
            run.transitionElapsed += std::abs(speed) * dt;
            if (run.transitionElapsed + 1e-6f >= run.transitionDuration) {
                // The copy carries over position, amount played and entry flag, so the new state
                // continues where it is and does not restart.
                run.current = run.next;
                run.inTransition = false;
            }
            continue;
        }
        const AnimatorStateDef& cur = def.states[run.current.state];
        // For a loop with exit time 0.75, playing from 0.7 to 0.8 crosses the point, as the floors
        // go from -1 to 0. From 0.8 to 0.9 both are 0, so a condition that comes true then waits
        // until 1.75.
        auto exitReached = [&](const AnimatorTransitionDef& t) {
            if (!t.hasExitTime) return true;
            const double played = run.current.played;
            // A looping state with an exit time below one leaves at that point of any pass.
            if (cur.loop && t.exitTime < 1)
                return std::floor(played - t.exitTime + 1e-9) > std::floor(before - t.exitTime + 1e-9);
            // Once reached, this stays true, so a condition met later can leave at once. In a
            // loop, an exit time of 2 means two full lengths played.
            return played + 1e-9 >= t.exitTime;
        };
        const AnimatorTransitionDef* chosen = nullptr;
        // Within each pass the first match in the controller's order wins, so that order is the
        // priority.
        for (int pass = 0; pass < 2 && !chosen; ++pass)
            for (auto& t : def.transitions) {
                if ((pass == 0) != (t.from < 0)) continue;  // any-state transitions are tried first
                if (pass == 1 && t.from != run.current.state) continue;
                // Without this check, an any-state transition whose conditions stay true would
                // restart its own target again and again.
                if (t.from < 0 && !t.canTransitionToSelf && t.to == run.current.state) continue;
                if (ConditionsHold(t) && exitReached(t)) {
                    chosen = &t;
                    break;
                }
            }
        if (!chosen) continue;
        // Only the triggers of the chosen transition are used up; one that still waits for its
        // exit time keeps its trigger. Later layers in this same step already see the cleared
        // value.
        for (auto& cond : chosen->conditions)
            if (c->parameters[cond.parameter].type == AnimatorParameterType::Trigger) _values[cond.parameter].b = false;
        // The new state begins now but first advances in the next step, which is when its entry
        // events are raised.
        if (chosen->duration <= 0) {
            Begin(run.current, layer, chosen->to, chosen->offset);
        } else {
            Begin(run.next, layer, chosen->to, chosen->offset);
            run.inTransition = true;
            run.transitionElapsed = 0;
            run.transitionDuration = chosen->duration;
        }
    }
    // Delivering inside the loop would let a receiver rebuild _layers while run still refers to an
    // element of it.
    Deliver(events);
}

void Animator::Deliver(std::vector<AnimationEvent>& events) {
    if (events.empty()) return;
    // Turns empty when a receiver destroys this animator, so it can be tested before any member is
    // touched.
    Ref<Animator> self(this);
    for (auto& e : events) {
        // The remaining events of this step are dropped in that case.
        if (!self || !isActiveAndEnabled()) return;  // a receiver destroyed or disabled us
        bool received = false;
        for (Component* comp : gameObject()->components()) {
            auto* b = dynamic_cast<Behaviour*>(comp);
            auto* r = dynamic_cast<AnimationEventReceiver*>(comp);
            if (!b || !r || !b->isActiveAndEnabled()) continue;
            received = true;
            // A failing receiver is logged, and the other receivers and later events still get
            // their turn.
            try {
                r->OnAnimationEvent(e);
            } catch (const std::exception& ex) {
                Log::Error("Animator {}: event {} failed: {}", gameObject()->name(), e.functionName, ex.what());
            }
            if (!self) return;
        }
        if (!received) Log::Debug("Animator {}: event {} has no receiver", gameObject()->name(), e.functionName);
    }
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
    // Enabling again starts over from default parameters and states. The first time, EnsureRuntime
    // keeps what was set before, such as a SetBool on an animator not yet enabled.
    if (_wasLive) Rebind();
    _wasLive = true;
    EnsureRuntime();
    Engine::Current().Service<Animators>().Add(this);
}

void Animator::OnDisable() { Engine::Current().Service<Animators>().Remove(this); }

void Animator::OnDestroy() {
    // The service may be absent by now, and then there is no list to leave. Removing an animator
    // that OnDisable already took out changes nothing.
    if (auto* s = Engine::Current().FindService<Animators>()) s->Remove(this);
}

void Animators::Add(Animator* a) {
    // A second entry would step the animator twice a frame.
    for (auto& r : _live)
        if (r.get() == a) return;
    _live.emplace_back(a);
}

void Animators::Remove(Animator* a) {
    RefBase who(a);
    // Entries whose animator is gone are cleared out along the way.
    std::erase_if(_live, [&](const Ref<Animator>& r) { return r.same_target(who) || !r; });
}

void Animators::Step() {
    auto list = _live;  // events may start, stop or destroy animators
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (auto& r : list) {
        Animator* a = r.get();
        // Checked at each turn, because events of an animator earlier in the list may have
        // destroyed or disabled this one. One added during the loop is first stepped in the next
        // call.
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    // Works on the real list and not the copy, removing animators that were destroyed during the
    // events.
    std::erase_if(_live, [](const Ref<Animator>& r) { return !r; });
}

namespace {
void Install(Engine& e) {
    e.AddHook(Phase::Animators, [&e] { e.Service<Animators>().Step(); });
}
RT_ENGINE_MODULE("Animators", Install);
}  // namespace

RT_REGISTER_COMPONENT(Animator);

}  // namespace rt
