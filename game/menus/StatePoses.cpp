/*
 * Moves, scales and tilts an interface element to suit its animator's current state. Awake records
 * the resting position, and LateUpdate computes each pose afresh from it, so offsets don't add up
 * over frames. A state with no entry in poses leaves the element as it stands.
 */
#include "game/menus/StatePoses.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

void StatePoses::Awake() {
    if (!animator.get()) animator = GetComponent<rt::Animator>();
    if (auto* rect = GetComponent<rt::RectTransform>()) _base = rect->anchoredPosition();
}

void StatePoses::LateUpdate() {
    auto* a = animator.get();
    auto* rect = GetComponent<rt::RectTransform>();
    if (!a || !rect) return;
    // A disabled animator holds its last pose: the props freeze where they are.
    if (!a->isActiveAndEnabled()) return;
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    auto it = std::find_if(poses.begin(), poses.end(), [&](const StatePose& p) { return p.state == info.name; });
    if (it == poses.end()) return;
    float t = info.normalizedTime;
    // A looping state keeps only the fraction, so 2.25 becomes 0.25; a state that plays once stops
    // at its end, so 1.3 becomes 1.
    t = info.loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
    // Smoothstep, slow at both ends: 0.25 gives 0.15625 and 0.5 gives 0.5.
    const float e = t * t * (3 - 2 * t);
    const float pi = 3.14159265f;
    rt::Vec2 offset = it->from + (it->to - it->from) * e;
    offset.y += it->hop * std::sin(pi * t);
    float angle = it->fromAngle + (it->toAngle - it->fromAngle) * e;
    // The second sine fades the swing to zero at both ends of the state.
    if (it->wiggles > 0) angle += 12.0f * std::sin(2 * pi * it->wiggles * t) * std::sin(pi * t);
    const float scale = it->fromScale + (it->toScale - it->fromScale) * e;
    rect->set_anchoredPosition(_base + offset);
    transform()->set_localScale({scale, scale, 1});
    transform()->set_localEulerAngles({0, 0, angle});
}

RT_REGISTER_COMPONENT(StatePoses);

}  // namespace sushi
