/*
 * Runs timelines as clocks that raise markers and a stop signal. Enabled timelines register with
 * the Timelines service, whose hook steps each one once per Animators phase on its chosen clock.
 * Listeners run in the middle of a step and may stop or destroy the timeline, so the code checks
 * both before going on.
 */
#include "runtime/anim/Timeline.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

namespace rt {

void Timeline::Awake() {
    if (playOnAwake) Play();
}

void Timeline::OnEnable() { Engine::Current().Service<Timelines>().Add(this); }

void Timeline::OnDisable() { Engine::Current().Service<Timelines>().Remove(this); }

void Timeline::OnDestroy() {
    if (auto* s = Engine::Current().FindService<Timelines>()) s->Remove(this);
}

void Timeline::Play() {
    if (_state == State::Playing) return;
    if (_state == State::Stopped) {
        _fresh = true;
        if (_time >= duration) _time = 0;
    }
    _state = State::Playing;
}

void Timeline::Pause() {
    if (_state == State::Playing) _state = State::Paused;
}

void Timeline::Resume() {
    if (_state == State::Paused) _state = State::Playing;
}

void Timeline::Stop() {
    bool wasRunning = _state != State::Stopped;
    _state = State::Stopped;
    _time = 0;
    if (wasRunning) stopped.Raise(this);
}

void Timeline::set_time(double t) {
    if (!std::isfinite(t)) return;
    _time = std::clamp(t, 0.0, static_cast<double>(std::max(0.0f, duration)));
    _fresh = true;
}

void Timeline::AddMarker(float t, std::string n) {
    markers.push_back({t, std::move(n)});
    std::stable_sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) { return a.time < b.time; });
}

// Covers the span after from up to and including to, so a marker on a boundary between two steps
// is raised once. includeFrom adds the start point itself after a fresh start, a seek or a loop.
void Timeline::RaiseMarkers(double from, double to, bool includeFrom) {
    if (markers.empty()) return;
    Ref<Timeline> self(this);
    // Iterates over a copy because a listener may call AddMarker, which would invalidate the
    // iteration.
    auto list = markers;
    for (auto& m : list) {
        if ((m.time > from || (includeFrom && m.time >= from)) && m.time <= to) {
            signal.Raise(this, m.name);
            if (!self || _state != State::Playing) return;
        }
    }
}

void Timeline::Step(float dt) {
    if (_state != State::Playing || dt < 0) return;
    const double len = std::max(0.0f, duration);
    Ref<Timeline> self(this);
    double from = _time, to = _time + dt;
    bool fresh = _fresh;
    _fresh = false;
    if (to < len) {
        // Stored before the markers go out, so listeners read the new time and a set_time from one
        // of them is kept.
        _time = to;
        RaiseMarkers(from, to, fresh);
        return;
    }
    RaiseMarkers(from, len, fresh);
    if (!self || _state != State::Playing) return;
    switch (wrapMode) {
        case TimelineWrap::Hold:
            _time = len;
            break;
        case TimelineWrap::Loop:
            // With length 1, going from 0.9 by 0.3 raises markers up to 1, then wraps to 0.2 and
            // raises those from 0 to 0.2.
            _time = len > 0 ? std::fmod(to, len) : 0;
            RaiseMarkers(0, _time, true);
            break;
        case TimelineWrap::None:
            _state = State::Stopped;
            _time = 0;
            stopped.Raise(this);
            break;
    }
}

void Timelines::Add(Timeline* t) {
    for (auto& r : _live)
        if (r.get() == t) return;
    _live.emplace_back(t);
}

void Timelines::Remove(Timeline* t) {
    RefBase who(t);
    std::erase_if(_live, [&](const Ref<Timeline>& r) { return r.same_target(who) || !r; });
}

void Timelines::Step() {
    // Steps a copy, since listeners may enable or disable timelines and so change _live.
    auto list = _live;
    for (auto& r : list)
        if (Timeline* t = r.get(); t && t->isActiveAndEnabled())
            t->Step(t->unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    std::erase_if(_live, [](const Ref<Timeline>& r) { return !r; });
}

namespace {
void Install(Engine& e) {
    e.AddHook(Phase::Animators, [&e] { e.Service<Timelines>().Step(); }, 10);
}
RT_ENGINE_MODULE("Timelines", Install);
}  // namespace

RT_REGISTER_COMPONENT(Timeline);

}  // namespace rt
