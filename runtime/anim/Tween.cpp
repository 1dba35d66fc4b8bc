/*
 * Animates transforms and plain values over time. The static starters create a Record in the
 * engine's Tween service and return a handle, which finds the record again by id to configure it.
 * Each Tweens phase, Step adds the frame's time to the records, lets Begin capture the starting
 * value once the delay is over, and has Apply write the eased value and call back. Cancelling or
 * finishing only marks a record dead; Step removes dead records at its end, so callbacks may
 * cancel tweens freely while the list is being walked.
 */
#include "runtime/anim/Tween.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"

namespace rt {

namespace {
Vec4 FromVec3(const Vec3& v) { return {v.x, v.y, v.z, 0}; }
Vec3 ToVec3(const Vec4& v) { return {v.x, v.y, v.z}; }
}  // namespace

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // Like the other setters, does nothing on an empty handle or once the tween is dead, and
    // returns the handle either way so calls can be chained.
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetSpeed(float perSecond) {
    // Takes effect in Begin, where a positive speed replaces the duration; setting it after the
    // tween has started changes nothing.
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->speed = perSecond;
    return *this;
}
TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn) {
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->onFloat = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdateVec2(std::function<void(Vec2)> fn) {
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->onVec2 = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdateVec3(std::function<void(Vec3)> fn) {
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->onVec3 = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(Color)> fn) {
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->onColor = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* r = _owner ? _owner->Find(_id) : nullptr) r->onComplete = std::move(fn);
    return *this;
}

// ---------------------------------------------------------------- starting

Tween& Tween::Get() { return Engine::Current().Service<Tween>(); }

// The starting value is not known yet: Begin reads it from the transform, and the Value overloads
// store it right after this returns.
TweenHandle Tween::Start(Kind kind, GameObject* go, const Vec4& to, float seconds, int dims) {
    if (kind != Kind::Value && !go) {
        Log::Warning("Tween: a transform tween needs an object; ignored");
        return {};
    }
    auto rec = std::make_unique<Record>();
    rec->id = _nextId++;
    rec->kind = kind;
    rec->target = go;
    // Remembered separately because the reference reads as null once the object is destroyed; this
    // tells a lost target from a tween that never had one.
    rec->hasTarget = go != nullptr;
    rec->duration = std::max(0.0f, seconds);
    rec->to = to;
    rec->valueDims = dims;
    Record* raw = rec.get();
    _byId[raw->id] = raw;
    _records.push_back(std::move(rec));
    return TweenHandle(this, raw->id);
}

TweenHandle Tween::Move(GameObject* go, const Vec3& to, float s) {
    return Get().Start(Kind::Position, go, FromVec3(to), s, 3);
}
TweenHandle Tween::MoveLocal(GameObject* go, const Vec3& to, float s) {
    return Get().Start(Kind::LocalPosition, go, FromVec3(to), s, 3);
}
TweenHandle Tween::MoveBy(GameObject* go, const Vec3& delta, float s) {
    return Get().Start(Kind::MoveBy, go, FromVec3(delta), s, 3);
}
TweenHandle Tween::Rotate(GameObject* go, const Vec3& e, float s) {
    return Get().Start(Kind::Rotation, go, FromVec3(e), s, 3);
}
TweenHandle Tween::RotateLocal(GameObject* go, const Vec3& e, float s) {
    return Get().Start(Kind::LocalRotation, go, FromVec3(e), s, 3);
}
TweenHandle Tween::Scale(GameObject* go, const Vec3& to, float s) {
    return Get().Start(Kind::Scale, go, FromVec3(to), s, 3);
}

TweenHandle Tween::Value(GameObject* go, float from, float to, float s) {
    auto& t = Get();
    TweenHandle h = t.Start(Kind::Value, go, {to, 0, 0, 0}, s, 1);
    // Begin leaves from alone for Kind::Value, so it has to be filled in here, before the first
    // step.
    if (auto* r = t.Find(h.id())) r->from = {from, 0, 0, 0};
    return h;
}
TweenHandle Tween::Value(GameObject* go, const Vec2& from, const Vec2& to, float s) {
    auto& t = Get();
    TweenHandle h = t.Start(Kind::Value, go, {to.x, to.y, 0, 0}, s, 2);
    if (auto* r = t.Find(h.id())) r->from = {from.x, from.y, 0, 0};
    return h;
}
TweenHandle Tween::Value(GameObject* go, const Vec3& from, const Vec3& to, float s) {
    auto& t = Get();
    TweenHandle h = t.Start(Kind::Value, go, FromVec3(to), s, 3);
    if (auto* r = t.Find(h.id())) r->from = FromVec3(from);
    return h;
}
TweenHandle Tween::Value(GameObject* go, const Color& from, const Color& to, float s) {
    auto& t = Get();
    TweenHandle h = t.Start(Kind::Value, go, {to.r, to.g, to.b, to.a}, s, 4);
    if (auto* r = t.Find(h.id())) r->from = {from.r, from.g, from.b, from.a};
    return h;
}

// ---------------------------------------------------------------- cancel and queries

Tween::Record* Tween::Find(uint64_t id) {
    auto it = _byId.find(id);
    // A dead record stays in the map until Step cleans up, but is already treated as gone.
    return it == _byId.end() || it->second->dead ? nullptr : it->second;
}

void Tween::Cancel(uint64_t id) {
    if (!Engine::HasCurrent()) return;
    auto& t = Get();
    if (auto* r = t.Find(id)) {
        // Marked, not erased, because this may be called from a callback while Step holds a
        // reference to the record.
        r->dead = true;
        t._hasDead = true;
    }
}

void Tween::Cancel(GameObject* go) {
    if (!go || !Engine::HasCurrent()) return;
    auto& t = Get();
    RefBase who(go);
    for (auto& r : t._records)
        if (!r->dead && r->hasTarget && r->target.same_target(who)) {
            r->dead = true;
            t._hasDead = true;
        }
}

bool Tween::IsTweening(GameObject* go) {
    if (!go || !Engine::HasCurrent()) return false;
    RefBase who(go);
    for (auto& r : Get()._records)
        if (!r->dead && r->hasTarget && r->target.same_target(who) && r->target) return true;
    return false;
}

bool Tween::IsTweening(uint64_t id) { return Engine::HasCurrent() && Get().Find(id) != nullptr; }

size_t Tween::Count() const {
    size_t n = 0;
    for (auto& r : _records) n += r->dead ? 0 : 1;
    return n;
}

// ---------------------------------------------------------------- stepping

void Tween::Begin(Record& r) {
    r.started = true;
    // Null only for a Value tween without an object; the transform kinds below rely on Start
    // having refused a null object.
    Transform* tf = r.hasTarget ? r.target->transform() : nullptr;
    switch (r.kind) {
        case Kind::Position: r.from = FromVec3(tf->position()); break;
        case Kind::LocalPosition: r.from = FromVec3(tf->localPosition()); break;
        case Kind::MoveBy: r.from = Vec4(0); break;
        case Kind::Rotation: r.from = FromVec3(tf->eulerAngles()); break;
        case Kind::LocalRotation: r.from = FromVec3(tf->localEulerAngles()); break;
        case Kind::Scale: r.from = FromVec3(tf->localScale()); break;
        case Kind::Value: break;
    }
    r.last = r.from;
    // Going from (0,0,0) to (3,4,0) at speed 2 covers a length of 5 and takes 2.5 seconds. If the
    // two values are equal the duration is 0 and the tween finishes in this step.
    if (r.speed > 0) r.duration = glm::length(r.to - r.from) / r.speed;
}

void Tween::Apply(Record& r, const Vec4& v) {
    if (r.kind != Kind::Value) {
        Transform* tf = r.target->transform();
        Vec3 v3 = ToVec3(v);
        switch (r.kind) {
            case Kind::Position: tf->set_position(v3); break;
            case Kind::LocalPosition: tf->set_localPosition(v3); break;
            // Adds only the change since the last step, so movement from elsewhere is preserved.
            // For a delta of 10 at progress 0.25 and then 0.5, it adds 2.5 twice.
            case Kind::MoveBy: tf->set_position(tf->position() + (v3 - ToVec3(r.last))); break;
            case Kind::Rotation: tf->set_eulerAngles(v3); break;
            case Kind::LocalRotation: tf->set_localEulerAngles(v3); break;
            case Kind::Scale: tf->set_localScale(v3); break;
            case Kind::Value: break;
        }
    }
    r.last = v;
    if (r.onFloat) r.onFloat(v.x);
    // Any callback may cancel its own tween, and the remaining ones must then stay silent.
    if (r.dead) return;
    if (r.onVec2) r.onVec2(Vec2(v.x, v.y));
    if (r.dead) return;
    if (r.onVec3) r.onVec3(ToVec3(v));
    if (r.dead) return;
    if (r.onColor) r.onColor(Color{v.x, v.y, v.z, v.w});
}

void Tween::Step() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Records are heap-allocated, so tweens started by callbacks never move the one being run.
    const size_t n = _records.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = *_records[i];
        if (r.dead) continue;
        if (r.hasTarget && !r.target) {  // destroyed: stop without calling back
            r.dead = true;
            _hasDead = true;
            continue;
        }
        r.elapsed += r.unscaled ? unscaled : scaled;
        constexpr double kSlack = 1e-6;  // a frame that lands on the end finishes there
        if (r.elapsed + kSlack < r.delay) continue;
        if (!r.started) Begin(r);
        // Time beyond the delay counts towards the run: delay 0.5, elapsed 0.6 and duration 0.4
        // give a progress of 0.25.
        double run = r.elapsed - r.delay;
        bool done = r.duration <= 0 || run + kSlack >= r.duration;
        float t = done ? 1.0f : static_cast<float>(run / r.duration);
        // The last step uses the target itself, so rounding in the interpolation cannot leave the
        // value slightly off.
        Vec4 v = done ? r.to : r.from + (r.to - r.from) * EaseValue(r.ease, t);
        Apply(r, v);
        if (done && !r.dead) {
            // Set before the completion callback, so inside it the tween no longer counts as
            // running and cancelling it does nothing.
            r.dead = true;
            _hasDead = true;
            if (auto fn = std::move(r.onComplete)) fn();
        }
    }
    if (_hasDead) {
        _hasDead = false;
        // The ids go first, because the map holds raw pointers to the records freed by the next
        // statement.
        for (auto& r : _records)
            if (r->dead) _byId.erase(r->id);
        std::erase_if(_records, [](const std::unique_ptr<Record>& r) { return r->dead; });
    }
}

namespace {
void Install(Engine& e) {
    e.AddHook(Phase::Tweens, [&e] { e.Service<Tween>().Step(); });
}
RT_ENGINE_MODULE("Tween", Install);
}  // namespace

}  // namespace rt
