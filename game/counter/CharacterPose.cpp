/*
 * Turns the state an animator is playing into a computed pose and lays it over a set of child
 * transforms. Awake records the rest transform of each part. LateUpdate then maps the state name
 * to a move with MoveOf, gets its pose from Evaluate, fades to it from the pose held when the move
 * changed, and hands the result to Apply. The fade lives in _move, _from, _pose and _blend. Parts
 * are placed from their stored rest values, so nothing accumulates from frame to frame.
 */
#include "game/counter/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "runtime/anim/Animator.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

namespace sushi {

using Move = CharacterPose::Move;
using Pose = CharacterPose::Pose;

const char* EnumName(Move m) { return rt::EnumTraits<Move>::Info().NameOf(static_cast<int>(m)); }

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBlendSeconds = 0.2f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smooth(float v) {
    v = Clamp01(v);
    return v * v * (3 - 2 * v);
}
// 0 → 1 → 0 over [0, 1].
float Bump(float v) { return std::sin(kPi * Clamp01(v)); }
float Wave(float t, float hz) { return std::sin(2 * kPi * hz * t); }
float Fract(float v) { return v - std::floor(v); }

// Stretching by `s` along y narrows the other two sides so the volume stays.
rt::Vec3 Squash(float s) {
    // The floor of 0.2 keeps the square root and the division defined. With s = 0.44, y is 1.44
    // and xz is 1 / 1.2 = 0.833, so the product of the three is still 1.
    const float y = std::max(0.2f, 1 + s);
    const float xz = 1 / std::sqrt(y);
    return {xz, y, xz};
}

// One hop of `height` over q in [0, 1]: crouch, fly stretched, land squashed.
void Hop(Pose& p, float q, float height, float squash) {
    // The phases take 20, 55 and 25 percent of the hop, and each begins and ends with no squash,
    // so they join smoothly. The flight is a parabola that reaches the full height at u = 0.5,
    // which is q = 0.475.
    if (q < 0.2f) {
        p.squash = Squash(-squash * Bump(q / 0.2f));
    } else if (q < 0.75f) {
        const float u = (q - 0.2f) / 0.55f;
        p.offset.y += height * 4 * u * (1 - u);
        p.squash = Squash(squash * 0.8f * (1 - std::abs(2 * u - 1)));
    } else {
        p.squash = Squash(-squash * Bump((q - 0.75f) / 0.25f));
    }
}

const std::pair<const char*, Move> kCustomerStates[] = {
    {"Idle", Move::Breathe},    {"Nod", Move::Nod},       {"Walk", Move::Walk},     {"GoOutWalk", Move::Walk},
    {"GoOutHappy", Move::Hop},  {"Sit", Move::Sit},       {"Smell", Move::Sniff},   {"Surprised", Move::Surprise},
    {"Eat", Move::Bite},        {"EatEnd", Move::Chew},   {"Happy", Move::Jump},    {"Good", Move::Sway},
    {"Spicy", Move::Shake},     {"Pay", Move::Bow},       {"PayEnd", Move::Breathe}, {"Down", Move::Faint},
    {"Syncope", Move::Lie},
};

}  // namespace

Move CharacterPose::MoveOf(std::string_view state) const {
    // The entries from stateMoves are searched first, so they can override a built-in name such as
    // Eat. A name in neither table gives Rest, which leaves the figure unmoved.
    for (const auto& [name, m] : _extra)
        if (name == state) return m;
    for (const auto& [name, m] : kCustomerStates)
        if (state == name) return m;
    return Move::Rest;
}

Pose CharacterPose::Evaluate(Move m, float t, float length) {
    // p is the share of the clip played and shapes the one-shot moves, while t in seconds drives
    // the rhythms, so a step keeps its pace whatever the clip length. Past the end p stays at 1; a
    // length of 0 also gives 1 and avoids the division.
    const float p = length > 0 ? Clamp01(t / length) : 1;
    Pose o;
    switch (m) {
        case Move::Rest: break;
        case Move::Breathe:
            o.squash = Squash(0.025f * Wave(t, 0.5f));
            o.headPitch = 3 * Wave(t, 0.5f);
            break;
        case Move::Nod:
            o.headPitch = 18 * Bump(p);
            o.squash = Squash(-0.03f * Bump(p));
            break;
        case Move::Walk: {
            // The absolute value makes two rises a second while the roll below swings once, so the
            // body leans to the other side with each step.
            const float step = std::abs(std::sin(kPi * 2 * t));
            o.offset.y = 0.05f * step;
            o.squash = Squash(0.07f * (step - 0.5f));
            o.roll = 6 * std::sin(kPi * 2 * t);
            o.pitch = 4;
            break;
        }
        case Move::Hop:
            Hop(o, Fract(t / 0.4f), 0.12f, 0.12f);
            // Half the frequency of the hops, which last 0.4 s, so successive hops lean to
            // opposite sides.
            o.roll = 5 * std::sin(kPi * t / 0.4f);
            o.headPitch = -8;
            break;
        case Move::Sit:
            o.offset.y = -0.03f * Bump(p);
            o.squash = Squash(-0.12f * Bump(p));
            break;
        case Move::Sniff: {
            // Leans in and sniffs, then recoils with a shudder.
            const float recoil = Smooth((p - 0.35f) / 0.15f);
            // recoil goes from 0 at p = 0.35 to 1 at p = 0.5 and sniff is its complement, so the
            // 12 degree lean forward passes into the 14 degree lean back without a break.
            const float sniff = 1 - recoil;
            o.pitch = 12 * sniff - 14 * recoil;
            o.headPitch = sniff * (10 + 5 * Wave(t, 6)) - recoil * 12;
            o.roll = recoil * (1 - p) * 8 * Wave(t, 9);
            o.squash = Squash(-0.1f * recoil);
            break;
        }
        case Move::Surprise:
            if (p < 0.12f) {
                o.squash = Squash(-0.12f * p / 0.12f);
            } else {
                const float u = (p - 0.12f) / 0.88f;
                o.squash = Squash(0.25f * std::exp(-4 * u) * std::cos(14 * u));
                // Bump clamps its argument, so the leap is over at u = 0.35 and the lean back at u
                // = 0.6, while the head comes level only at the end.
                o.offset.y = 0.14f * Bump(u / 0.35f);
                o.pitch = -12 * Bump(u / 0.6f);
                o.headPitch = -14 * (1 - u);
            }
            break;
        case Move::Bite: {
            // Three bites: the head dips to the plate and the body squashes with each.
            const float q = Fract(p * 3);
            o.pitch = 6;
            o.headPitch = 22 * Bump(q);
            // The head is lowest at q = 0.5 and this squash is deepest at q = 0.6, so the body
            // gives just after the dip.
            o.squash = Squash(-0.08f * Bump((q - 0.4f) / 0.4f));
            break;
        }
        case Move::Chew:
            o.squash = Squash(0.04f * Wave(t, 4) * (1 - p));
            o.headPitch = 5 * Wave(t, 4) * (1 - p);
            break;
        case Move::Jump:
            // Two jumps of delight.
            Hop(o, Fract(p * 2), 0.35f, 0.2f);
            o.headPitch = -10 * Bump(Fract(p * 2));
            o.roll = 4 * Wave(t, 1.25f);
            break;
        case Move::Sway:
            o.roll = 10 * Wave(t, 1.25f);
            // Rolls against the body: when the body tilts 10 degrees, the head tilts only 4.
            o.headRoll = -6 * Wave(t, 1.25f);
            o.squash = Squash(0.05f * std::abs(Wave(t, 1.25f)));
            break;
        case Move::Shake: {
            // Hot: shakes on the spot with little hops, mouth up.
            const float env = Bump(p);
            o.roll = 7 * env * Wave(t, 7);
            o.offset.y = 0.06f * env * std::abs(Wave(t, 3.5f));
            o.squash = Squash(0.1f * env * Wave(t, 3.5f));
            o.headPitch = -16 * env;
            break;
        }
        case Move::Bow:
            o.pitch = 22 * Bump(p);
            o.headPitch = 10 * Bump(p);
            break;
        case Move::Faint: {
            // Wobbles, then topples backwards and lands with a squash.
            const float wobble = Clamp01(p / 0.35f);
            // The fall fills p = 0.35 to 0.8 and the landing squash the rest. The end pose (pitch
            // -80, z -0.15, head roll 15) is the one Lie starts from, so the two states join.
            const float fall = Smooth((p - 0.35f) / 0.45f);
            o.roll = (1 - fall) * 12 * wobble * Wave(t, 2.5f);
            o.pitch = -80 * fall * fall;
            o.offset.z = -0.15f * fall;
            o.squash = Squash(-0.1f * Bump((p - 0.8f) / 0.2f) - 0.04f * wobble * (1 - fall));
            o.headRoll = 15 * fall;
            break;
        }
        case Move::Lie:
            o.pitch = -80;
            o.offset.z = -0.15f;
            o.squash = Squash(0.02f * Wave(t, 0.4f));
            o.headRoll = 15 + 5 * Wave(t, 0.25f);
            break;
    }
    return o;
}

Pose CharacterPose::Blend(const Pose& a, const Pose& b, float w) {
    // w is not clamped, so an amount above 1 exaggerates a pose past its target.
    auto mix = [w](float x, float y) { return x + (y - x) * w; };
    Pose o;
    o.offset = a.offset + (b.offset - a.offset) * w;
    o.squash = a.squash + (b.squash - a.squash) * w;
    o.pitch = mix(a.pitch, b.pitch);
    o.roll = mix(a.roll, b.roll);
    o.headPitch = mix(a.headPitch, b.headPitch);
    o.headRoll = mix(a.headRoll, b.headRoll);
    return o;
}

void CharacterPose::Awake() {
    _animator = GetComponent<rt::Animator>();
    if (!_animator) _animator = GetComponentInChildren<rt::Animator>(true);
    for (const std::string& path : parts) {
        rt::Transform* t = transform()->Find(path);
        if (!t) {
            rt::Log::Warning("CharacterPose: {} has no part {}", gameObject()->name(), path);
            continue;
        }
        // A part nods only if its path equals head, so the head has to be listed in parts as well.
        _parts.push_back({t, t->localPosition(), t->localScale(), t->localRotation(), path == head});
    }
    for (const std::string& entry : stateMoves) {
        // Split at the first equals sign: "Wait=Sway" makes the state Wait play Sway. A bad entry
        // is logged and skipped, and the others still count.
        const auto eq = entry.find('=');
        int value = 0;
        if (eq == std::string::npos ||
            !rt::EnumTraits<Move>::Info().ValueOf(entry.substr(eq + 1), value)) {
            rt::Log::Warning("CharacterPose: {} ignores \"{}\" (State=Move)", gameObject()->name(), entry);
            continue;
        }
        _extra.emplace_back(entry.substr(0, eq), static_cast<Move>(value));
    }
}

void CharacterPose::LateUpdate() {
    if (!_animator || _parts.empty()) return;
    // During a cross-fade the figure already heads for the coming state.
    const auto info =
        _animator->IsInTransition() ? _animator->GetNextAnimatorStateInfo() : _animator->GetCurrentAnimatorStateInfo();
    const Move m = MoveOf(info.name);
    if (m != _move) {
        // Starts from the pose as it last stood, even halfway through another fade, so an
        // interrupted change does not jump. States that share a move, such as Walk and GoOutWalk,
        // start no new fade.
        _from = _pose;
        _move = m;
        _blend = 0;
    }
    _blend = std::min(1.0f, _blend + rt::Time::deltaTime() / kBlendSeconds);
    const Pose target = Evaluate(m, std::max(0.0f, info.normalizedTime) * info.length, info.length);
    _pose = Blend(_from, target, Smooth(_blend));
    // amount scales only what is shown. _pose stays unscaled, or the next fade would start from a
    // pose that gets scaled twice.
    Apply(Blend(Pose{}, _pose, amount));
}

void CharacterPose::OnDisable() {
    // Puts the parts back at rest and forgets the move, so the next one fades in from rest after
    // the component is enabled again.
    _pose = _from = Pose{};
    _move = Move::Rest;
    Apply(_pose);
}

void CharacterPose::Apply(const Pose& p) {
    const rt::Quat tilt = rt::math::Euler(p.pitch, 0, p.roll);
    const rt::Quat nod = rt::math::Euler(p.headPitch, 0, p.headRoll);
    for (const Part& part : _parts) {
        // Positions are squashed and turned about the object's origin, so the parts lean as one
        // body. The nod below turns the head without shifting its position.
        part.t->set_localPosition(p.offset + tilt * (p.squash * part.position));
        part.t->set_localRotation(part.isHead ? tilt * nod * part.rotation : tilt * part.rotation);
        part.t->set_localScale(p.squash * part.scale);
    }
}

RT_REGISTER_COMPONENT(CharacterPose);

}  // namespace sushi
