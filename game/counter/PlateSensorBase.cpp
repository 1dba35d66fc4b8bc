/*
 * Turns the physics callbacks of a trigger volume into one report per plate and pass. The base
 * class filters by tag and by Accepts, remembers the plates inside and calls OnPlateDetected for a
 * newcomer; the subclasses decide what a report does: show or hide the plate's children, raise an
 * event, or have the lane serve it.
 */
#include "game/counter/PlateSensorBase.h"

#include <algorithm>

#include "game/app/AppConst.h"
#include "game/counter/CounterLane.h"
#include "game/events/EventManager.h"
#include "game/data/SushiPlateInfo.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/physics/Collider.h"

namespace sushi {

bool PlateSensorBase::IsDetected(const rt::GameObject* plate) const {
    // The cast only serves to build a Ref for the comparison; the plate is not changed.
    const rt::Ref<rt::GameObject> probe(const_cast<rt::GameObject*>(plate));
    return std::find(_detectedPlateList.begin(), _detectedPlateList.end(), probe) != _detectedPlateList.end();
}

void PlateSensorBase::ForgetGonePlates() {
    // An inactive parent counts too, as activeInHierarchy looks at the whole chain above the
    // plate.
    std::erase_if(_detectedPlateList, [](const rt::Ref<rt::GameObject>& r) {
        const rt::GameObject* go = r.get();
        return !go || !go->activeInHierarchy();
    });
}

void PlateSensorBase::OnTriggerEnter(rt::Collider* other) {
    if (!other) return;
    rt::GameObject* plate = other->gameObject();
    if (!plate || !plate->CompareTag(AppConst::TAG_PLATE) || !Accepts(plate)) return;
    ForgetGonePlates();
    if (IsDetected(plate)) return;
    // Listed before the report goes out, so a plate that enters again while the handler runs is
    // not reported twice.
    _detectedPlateList.emplace_back(plate);
    OnPlateDetected(plate);
}

void PlateSensorBase::OnTriggerExit(rt::Collider* other) {
    if (!other) return;
    const rt::Ref<rt::GameObject> probe(other->gameObject());
    std::erase(_detectedPlateList, probe);
    ForgetGonePlates();
}

// Sweeping on each physics step means a plate that vanished inside is dropped without waiting for
// an exit callback.
void PlateSensorBase::FixedUpdate() { ForgetGonePlates(); }

// Switched off (the ending): whatever is inside is met afresh when the sensor listens again.
void PlateSensorBase::OnDisable() { _detectedPlateList.clear(); }

void LaneEntrySensor::OnPlateDetected(rt::GameObject* plate) {
    for (rt::Transform* child : plate->transform()->children())
        if (!child->gameObject()->activeSelf()) child->gameObject()->SetActive(true);
}

void LaneExitSensor::OnPlateDetected(rt::GameObject* plate) {
    // Only the children are switched off. The plate itself stays active, so it remains listed
    // until it leaves the volume.
    for (rt::Transform* child : plate->transform()->children()) child->gameObject()->SetActive(false);
}

bool ComingPlateSensor::Accepts(const rt::GameObject* plate) const { return plate->GetComponent<SushiPlateInfo>(); }

void ComingPlateSensor::OnPlateDetected(rt::GameObject* plate) {
    EventManager::Instance()->TriggerEvent<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_COMING, plate);
}

bool TakeUpPlateSensor::Accepts(const rt::GameObject* plate) const { return plate->GetComponent<SushiPlateInfo>(); }

void TakeUpPlateSensor::Start() {
    _counterLane = GetComponentInParent<CounterLane>();
    if (!_counterLane) rt::Log::Warning("TakeUpPlateSensor: {} is not under a lane; it serves nothing", gameObject()->name());
}

void TakeUpPlateSensor::OnPlateDetected(rt::GameObject* plate) {
    // The lane is looked up once in Start; if none was found or it is gone by now, the plate
    // passes unserved.
    if (auto* lane = _counterLane.get()) lane->ServePlate(plate);
}

RT_REGISTER_COMPONENT(LaneEntrySensor);
RT_REGISTER_COMPONENT(LaneExitSensor);
RT_REGISTER_COMPONENT(ComingPlateSensor);
RT_REGISTER_COMPONENT(TakeUpPlateSensor);

}  // namespace sushi
