/*
 * While the animator plays the chosen state, LateUpdate turns its normalized time into this
 * object's local height and leaves x and z alone.
 */
#include "game/menus/AquariumOpeningScroll.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"

namespace sushi {

float AquariumOpeningScroll::HeightAt(float t, float fromY, float toY) {
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 1.0f;
    // Smoothstep, slow at both ends: t 0.25 gives 0.15625, so a rise from -18 to 0 stands at
    // -15.1875.
    const float e = t * t * (3 - 2 * t);
    return fromY + (toY - fromY) * e;
}

void AquariumOpeningScroll::Awake() {
    if (!animator.get()) animator = GetComponent<rt::Animator>();
}

void AquariumOpeningScroll::LateUpdate() {
    const rt::Animator* a = animator.get();
    if (!a || !a->isActiveAndEnabled()) return;
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    if (!info.IsName(state)) return;
    rt::Transform* t = transform();
    rt::Vec3 p = t->localPosition();
    p.y = HeightAt(info.normalizedTime, fromY, toY);
    t->set_localPosition(p);
}

RT_REGISTER_COMPONENT(AquariumOpeningScroll);

}  // namespace sushi
