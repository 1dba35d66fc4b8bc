/*
 * Shows a ring at a tapped point in the tank, then grows and fades it until it is destroyed.
 * ShowAt places the ring and adds it to _ripples at age 0; Update ages the entries and drops those
 * whose object is gone. Rings still alive at the end go in OnDestroy.
 */
#include "game/menus/AquariumTapRipple.h"

#include <algorithm>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Renderer.h"

namespace sushi {

rt::GameObject* AquariumTapRipple::ShowAt(const rt::Camera& camera, rt::Vec2 screenPoint, float reach, int layerMask) {
    rt::GameObject* prefab = ripplePrefab.get();
    if (!prefab) return nullptr;
    const rt::Ray ray = camera.ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    rt::RaycastHit hit;
    const bool onSomething = rt::Physics::Raycast(ray, hit, reach, layerMask);
    // A little in front of what was hit, so the ring is not inside the fish.
    const float distance = onSomething ? std::max(hit.distance - 0.5f, 0.5f) : openWaterDistance;
    // A hit 10 units away puts the ring at 9.5, one at 0.8 puts it at 0.5.
    const rt::Vec3 at = ray.origin + ray.direction * distance;
    rt::GameObject* ripple = rt::Instantiate(prefab, at, camera.transform()->rotation(), transform());
    ripple->transform()->set_localScale(rt::Vec3(startScale));
    _ripples.push_back({ripple, 0});
    return ripple;
}

void AquariumTapRipple::Update() {
    const float dt = rt::Time::deltaTime();
    for (Ripple& r : _ripples) {
        rt::GameObject* go = r.go.get();
        if (!go) continue;
        r.age += dt;
        // A lifetime of zero or less counts as finished at once, which also avoids the division.
        // Halfway through, t is 0.5 and spread 0.75, so the default scale is 0.3 + 1.9 * 0.75 =
        // 1.725 at alpha 0.5.
        const float t = lifetime > 0 ? std::min(r.age / lifetime, 1.0f) : 1.0f;
        // Quick at first, slowing as it spreads.
        const float spread = 1 - (1 - t) * (1 - t);
        go->transform()->set_localScale(rt::Vec3(startScale + (endScale - startScale) * spread));
        for (rt::Renderer* renderer : go->GetComponentsInChildren<rt::Renderer>())
            if (rt::Material* m = renderer->material()) {
                rt::Color c = m->color();
                c.a = 1 - t;
                m->set_color(c);
            }
        if (t >= 1) rt::Destroy(go);
    }
    // Erased after the loop, since erasing inside it would invalidate its iteration.
    std::erase_if(_ripples, [](const Ripple& r) { return !r.go || r.go->IsDestroyed(); });
}

void AquariumTapRipple::OnDestroy() {
    for (Ripple& r : _ripples)
        if (rt::GameObject* go = r.go.get()) rt::Destroy(go);
    _ripples.clear();
}

RT_REGISTER_COMPONENT(AquariumTapRipple);

}  // namespace sushi
