/*
 * Plates on the lane are kept as a starting pose and an angle, and each frame their pose is
 * rebuilt from these, overriding whatever else moved them. A plate must therefore stand where it
 * should ride before Join records it, and must leave the list before anything else can move it, as
 * ServePlate does before its slide. Destroyed plates are skipped in the loop and swept out after
 * it. Serving ends in an event that carries the plate, sent once the slide is done, or at once
 * without a serve point.
 */
#include "game/counter/CounterLane.h"

#include <algorithm>
#include <cmath>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/util/ParticleSystemUtils.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/render/MeshRenderer.h"

namespace sushi {

void CounterLane::Awake() {
    // These join where the scene put them, without the collider, tag, parent and entry position
    // that AddPlate gives.
    for (const auto& p : plates)
        if (auto* go = p.get()) Join(go);
}

int CounterLane::IndexOf(const rt::GameObject* plate) const {
    // The cast serves only to build a Ref to compare with; the plate is not changed.
    const rt::Ref<rt::GameObject> probe(const_cast<rt::GameObject*>(plate));
    for (size_t i = 0; i < _plateList.size(); ++i)
        if (_plateList[i].plate == probe) return static_cast<int>(i);
    return -1;
}

bool CounterLane::IsOnLane(const rt::GameObject* plate) const { return plate && IndexOf(plate) >= 0; }

void CounterLane::Join(rt::GameObject* plate) {
    if (IsOnLane(plate)) return;
    Riding r;
    r.plate = plate;
    r.offset = plate->transform()->position() - transform()->position();
    r.rotation = plate->transform()->rotation();
    _plateList.push_back(r);
}

void CounterLane::Update() {
    const double step = angularVelocity * rt::Time::deltaTime();
    const rt::Vec3 center = transform()->position();
    for (Riding& r : _plateList) {
        rt::GameObject* go = r.plate.get();
        if (!go) continue;
        // 359.5 + 1 wraps to 0.5. fmod keeps the sign, so a lane turning backwards gets 0.5 - 1 =
        // -0.5, which the next line lifts to 359.5.
        r.angle = std::fmod(r.angle + step, 360.0);
        if (r.angle < 0) r.angle += 360.0;
        const rt::Quat turn = glm::angleAxis(glm::radians(static_cast<float>(r.angle)), rt::Vec3(0, 1, 0));
        go->transform()->SetPositionAndRotation(center + turn * r.offset, turn * r.rotation);
    }
    // Plates destroyed on the way leave the lane.
    std::erase_if(_plateList, [](const Riding& r) { return !r.plate; });
}

void CounterLane::AddPlate(rt::GameObject* plate, bool autoServe) {
    if (!plate || plate->IsDestroyed() || IsOnLane(plate)) return;
    // The sensors notice only what has both a collider and a body.
    if (!plate->GetComponent<rt::SphereCollider>()) plate->AddComponent<rt::SphereCollider>()->set_radius(0.5f);
    // Kinematic, so physics leaves the pose to the lane.
    if (!plate->GetComponent<rt::Rigidbody>()) plate->AddComponent<rt::Rigidbody>()->set_isKinematic(true);
    // A plate from the kitchen travels with only its decoration effects; one re-added in the
    // ending shows them all.
    ParticleSystemUtils::SetEmissionEnabled(plate, false, AppConst::TAG_DECO);
    if (!autoServe) ParticleSystemUtils::SetEmissionEnabled(plate, true, AppConst::TAG_DECO);

    plate->set_tag(AppConst::TAG_PLATE);
    plate->transform()->SetParent(transform(), true);
    if (auto* entry = entryPoint.get()) plate->transform()->set_position(entry->position());
    plate->transform()->set_localEulerAngles(rt::Vec3(0, -90, 0));
    // Last, because Join records the position and rotation set above as the start of the ride.
    Join(plate);
}

float CounterLane::FootprintRadius(const rt::GameObject& plate) {
    // Measured in the plate's own frame, so the same however far the lane has turned it.
    const rt::Transform* t = plate.transform();
    // The inverse matrix takes out the plate's scale as well as its turn, so the larger horizontal
    // scale is multiplied back in: a corner at x = 3, z = 4 on a plate scaled 0.8 reaches 5 * 0.8
    // = 4.
    const rt::Mat4 toPlate = t->worldToLocalMatrix();
    const rt::Vec3 scale = t->lossyScale();
    const float s = std::max(std::abs(scale.x), std::abs(scale.z));
    float radius = 0;
    // The dishes and pieces: effects' particles may spread further without bumping into anything.
    for (rt::MeshRenderer* r : plate.GetComponentsInChildren<rt::MeshRenderer>(true)) {
        const rt::Bounds b = r->localBounds();
        const rt::Mat4 m = toPlate * r->transform()->localToWorldMatrix();
        // Each bit of the index picks a side of one axis: 5 is binary 101, so +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const rt::Vec3 local = b.center + rt::Vec3(corner & 1 ? b.extents.x : -b.extents.x,
                                                       corner & 2 ? b.extents.y : -b.extents.y,
                                                       corner & 4 ? b.extents.z : -b.extents.z);
            const rt::Vec4 p = m * rt::Vec4(local, 1);
            radius = std::max(radius, std::sqrt(p.x * p.x + p.z * p.z) * s);
        }
    }
    return radius;
}

bool CounterLane::IsEntryClear(float radius, float gap) const {
    const rt::Transform* entry = entryPoint.get();
    const rt::Vec3 at = entry ? entry->position() : transform()->position();
    for (const Riding& r : _plateList) {
        const rt::GameObject* go = r.plate.get();
        if (!go || !go->activeInHierarchy()) continue;
        const rt::Vec3 d = go->transform()->position() - at;
        // Both sides are compared squared: radii 0.5 and 0.5 with a gap of 0.2 need 1.2, so a
        // squared distance below 1.44 is too close.
        const float need = radius + FootprintRadius(*go) + gap;
        if (d.x * d.x + d.z * d.z < need * need) return false;
    }
    return true;
}

void CounterLane::RemovePlate(rt::GameObject* plate) {
    const int i = IndexOf(plate);
    if (i >= 0) _plateList.erase(_plateList.begin() + i);
}

void CounterLane::ServePlate(rt::GameObject* plate) {
    if (!IsOnLane(plate)) return;
    RemovePlate(plate);
    rt::Transform* serve = servePoint.get();
    if (!serve) {
        rt::Log::Warning("CounterLane: {} has no serve point; {} is served where it is", gameObject()->name(),
                         plate->name());
        OnPlateServed(plate);
        return;
    }
    const rt::Vec3 delta = serve->position() - plate->transform()->position();
    const float d = glm::length(delta);
    // Half the slide time: 1.6 units take 2 seconds, with 1 second up and 1 down. The two hops
    // cancel out, so the plate still ends at the serve point.
    const float hop = d / kServeSpeed * 0.5f;
    rt::Ref<CounterLane> self(this);
    rt::Ref<rt::GameObject> served(plate);
    rt::Tween::MoveBy(plate, delta, d / kServeSpeed).SetEase(rt::Ease::Linear).OnComplete([self, served] {
        if (auto* lane = self.get())
            if (auto* go = served.get()) lane->OnPlateServed(go);
    });
    if (hop > 0) {
        rt::Tween::MoveBy(plate, rt::Vec3(0, kHopHeight, 0), hop).SetEase(rt::Ease::OutSine);
        rt::Tween::MoveBy(plate, rt::Vec3(0, -kHopHeight, 0), hop).SetDelay(hop).SetEase(rt::Ease::InSine);
    }
}

void CounterLane::OnPlateServed(rt::GameObject* plate) {
    EventManager::Instance()->TriggerEvent<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, plate);
}

void CounterLane::SetIsEndingMode(bool value) {
    _isEndingMode = value;
    // Plates already riding are untouched; Update turns them in both modes.
    for (const auto& s : plateSensors)
        if (auto* go = s.get()) go->SetActive(!value);
}

RT_REGISTER_COMPONENT(CounterLane);

}  // namespace sushi
