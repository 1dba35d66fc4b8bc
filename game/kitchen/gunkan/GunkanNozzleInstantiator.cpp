/*
 * Builds the carousel's tanks, each with a nozzle and a still icon, and pours from the selected
 * one while the pointer is held. Start fills _nozzleList, whose positions match the tanks' Index
 * values; selection and neighbour lookup both rely on that. Tanks report selection through
 * SelectNetaTank, and LateUpdate then works on whichever spawner the selected index leads to. The
 * neighbour methods wrap around the list and move tanks by one span, which lets a finite row
 * continue in either direction.
 */
#include "game/kitchen/gunkan/GunkanNozzleInstantiator.h"

#include <cmath>
#include <string>

#include "game/app/AppConst.h"
#include "game/kitchen/gunkan/GunkanNetaSpawner.h"
#include "game/kitchen/gunkan/GunkanNetaTank.h"
#include "game/kitchen/gunkan/GunkanNozzle.h"
#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "game/kitchen/physics/KitchenImmobilizers.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

void GunkanNozzleInstantiator::Start() {
    NozzleRotationer* rotationer = nozzleRotationer.get();
    rt::Transform* container = rotationer ? rotationer->nozzleContainer.get() : nullptr;
    // With the container or a template missing no tank is made; TankAt then gives null for every
    // index and touches pour nothing.
    if (!container || !nozzlePrefab.get() || !netaTankPrefab.get()) return;
    for (size_t i = 0; i < configs.size(); ++i) CreateTank(static_cast<int>(i), configs[i].get(), container);
}

void GunkanNozzleInstantiator::CreateTank(int index, GunkanNozzleConfig* config, rt::Transform* container) {
    rt::GameObject* tank = rt::Instantiate(netaTankPrefab.get(), container, false);
    tank->set_name(netaTankPrefab->name() + "_" + std::to_string(index));
    rt::Vec3 local = tank->transform()->localPosition();
    // Tanks start side by side in container space: with a span of 2, tank 3 stands at x = 6.
    local.x = tankSpanX * static_cast<float>(index);
    tank->transform()->set_localPosition(local);
    if (auto* netaTank = tank->GetComponent<GunkanNetaTank>()) {
        netaTank->targetCamera = targetCamera;
        netaTank->nozzleRotationer = nozzleRotationer;
        netaTank->Index = index;
    }

    rt::GameObject* nozzle = rt::Instantiate(nozzlePrefab.get(), tank->transform(), false);
    if (auto* draggable = nozzle->GetComponent<GunkanNozzle>()) {
        draggable->targetCamera = targetCamera;
        draggable->nozzleRotationer = nozzleRotationer;
    }
    if (auto* spawner = nozzle->GetComponentInChildren<GunkanNetaSpawner>(true)) {
        spawner->nozzleConfig = config;
        // Same spacing as one base per tank: index 0 gets 1000, index 3 gets 4000.
        spawner->basePhase = index * 1000 + 1000;
        // Without a root set here, the spawner keeps the one from its template.
        if (netaObjectRoot) spawner->netaObjectRoot = netaObjectRoot;
    }

    // The icon is the topping's first piece, stood still in front of the tank.
    const rt::GameObject* iconTemplate =
        config && !config->netaPrefabs.empty() ? config->netaPrefabs.front().get() : nullptr;
    if (iconTemplate) {
        rt::GameObject* icon = rt::Instantiate(iconTemplate, tank->transform(), false);
        GunkanNetaSpawner::PutOnKitchenLayer(icon);
        icon->set_name("icon");
        icon->transform()->set_localPosition({0, 0, kIconDepth});
        // The icon is a copy of a real piece, so what would move it is removed at once. Its mesh
        // collider is only disabled, which is enough to keep it out of the way of the pour's
        // raycast and of falling pieces.
        if (auto* c = icon->GetComponent<GunkanSoftbodyImmobilizer>()) rt::DestroyImmediate(c);
        if (auto* c = icon->GetComponent<rt::ParticleRigidbodyLink>()) rt::DestroyImmediate(c);
        if (auto* c = icon->GetComponent<rt::Rigidbody>()) rt::DestroyImmediate(c);
        if (auto* c = icon->GetComponent<rt::MeshCollider>()) c->set_enabled(false);
        // A soft topping's picture would otherwise drop off its tank into the cup and count.
        if (auto* c = icon->GetComponent<rt::SoftBody>()) c->set_enabled(false);
    } else {
        rt::Log::Warning("GunkanNozzleInstantiator: tank {} has no topping to show", index);
    }
    // Added even when there is no icon or configuration, otherwise later tanks' Index values would
    // no longer match their place in the list.
    _nozzleList.emplace_back(tank);
}

void GunkanNozzleInstantiator::OnDisable() {
    // A tank left on would pour on by itself.
    if (GunkanNetaSpawner* spawner = SelectedSpawner()) spawner->set_IsNozzleActive(false);
    // The release may happen while this is disabled and go unseen, so both touch flags are cleared
    // here.
    _isScratching = false;
    _isTankTouched = false;
}

rt::GameObject* GunkanNozzleInstantiator::TankAt(int index) const {
    // Covers the -1 that DeselectNetaTank stores, so having no selection needs no separate check
    // in the callers.
    if (index < 0 || index >= static_cast<int>(_nozzleList.size())) return nullptr;
    return _nozzleList[static_cast<size_t>(index)].get();
}

GunkanNetaSpawner* GunkanNozzleInstantiator::SelectedSpawner() const {
    rt::GameObject* tank = TankAt(_indexSelectedNetaTankIndex);
    return tank ? tank->GetComponentInChildren<GunkanNetaSpawner>(true) : nullptr;
}

// GunkanNetaTank handles its touches in Update, which comes earlier in the frame, so tank presses
// and selections are already reported when this runs.
void GunkanNozzleInstantiator::LateUpdate() {
    bool plate = false;
    if (rt::Input::GetMouseButtonDown(0)) {
        ActivateCurrentNozzle(plate);
        if (plate) _isScratching = true;
    } else if (rt::Input::GetMouseButton(0)) {
        // A touch that began on the plate stays with the plate until release, wherever the finger
        // goes.
        if (_isScratching) return;
        ActivateCurrentNozzle(plate);
        // Reaching the plate in mid-touch stops the pour without setting _isScratching, so leaving
        // the plate starts it again.
        if (plate) DeactivateCurrentNozzle();
    } else if (rt::Input::GetMouseButtonUp(0)) {
        DeactivateCurrentNozzle();
        _isScratching = false;
    }
}

void GunkanNozzleInstantiator::ActivateCurrentNozzle(bool& isPlateTouched) {
    isPlateTouched = false;
    if (_isTankTouched || _isScratching) return;
    GunkanNetaSpawner* spawner = SelectedSpawner();
    if (!spawner) return;
    rt::Camera* camera = targetCamera ? targetCamera.get() : rt::Camera::main();
    if (!camera) return;
    const rt::Vec2 pointer = rt::Input::mousePosition();
    const rt::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0});
    rt::RaycastHit hit;
    if (rt::Physics::Raycast(ray, hit, kRaycastDistance) && hit.collider) {
        const rt::GameObject* go = hit.collider->gameObject();
        // Over this tag nothing changes: a running pour continues from its last position, and an
        // idle nozzle stays idle.
        if (go->CompareTag(AppConst::TAG_SYARI)) return;
        if (go->CompareTag(AppConst::TAG_PLATE)) {
            isPlateTouched = true;
            return;
        }
    }
    if (!spawner->IsNozzleActive()) spawner->set_IsNozzleActive(true);
    // Places the nozzle where the ray meets the plane z = 0: an origin z of -8 and a direction z
    // of 0.8 give t = 10. A parallel ray or a negative t leaves it where it was.
    if (std::fabs(ray.direction.z) > 1e-6f) {
        const float t = -ray.origin.z / ray.direction.z;
        if (t >= 0) spawner->transform()->set_position(ray.GetPoint(t));
    }
    if (NozzleRotationer* rotationer = nozzleRotationer.get()) rotationer->StartContainerSlideOut();
}

void GunkanNozzleInstantiator::DeactivateCurrentNozzle() {
    GunkanNetaSpawner* spawner = SelectedSpawner();
    // With nothing selected this returns before the slide-in, so the container is not asked to
    // move.
    if (!spawner) return;
    spawner->set_IsNozzleActive(false);
    if (NozzleRotationer* rotationer = nozzleRotationer.get()) rotationer->StartContainerSlideIn();
}

void GunkanNozzleInstantiator::SelectNetaTank(int index) {
    _isTankTouched = false;
    // Tapping the selected tank again only ends the tank touch; its nozzle and the container are
    // left alone.
    if (index == _indexSelectedNetaTankIndex) return;
    // Must precede the index change, because DeactivateCurrentNozzle finds the spawner through the
    // selected index.
    DeactivateCurrentNozzle();
    _indexSelectedNetaTankIndex = index;
}

void GunkanNozzleInstantiator::DeselectNetaTank(int index) {
    (void)index;
    // The tank going away must not leave its nozzle pouring.
    DeactivateCurrentNozzle();
    _indexSelectedNetaTankIndex = -1;
}

rt::GameObject* GunkanNozzleInstantiator::GetNextNozzleOfIndex(int index) const {
    const int n = static_cast<int>(_nozzleList.size());
    // Wraps past the end: with 5 tanks, index 4 leads to 0.
    return n == 0 ? nullptr : TankAt(((index + 1) % n + n) % n);
}

rt::GameObject* GunkanNozzleInstantiator::GetPreviousNozzleOfIndex(int index) const {
    const int n = static_cast<int>(_nozzleList.size());
    // Adding n corrects the negative remainder C++ gives: with 5 tanks, index 0 yields -1, then 4.
    return n == 0 ? nullptr : TankAt(((index - 1) % n + n) % n);
}

void GunkanNozzleInstantiator::UpdateNextNozzlePositionOfIndex(int index) {
    rt::GameObject* tank = TankAt(index);
    rt::GameObject* next = GetNextNozzleOfIndex(index);
    // A single tank is its own neighbour and must not be shifted relative to itself.
    if (!tank || !next || next == tank) return;
    rt::Vec3 p = next->transform()->localPosition();
    // Only x changes. With a span of 2 and the last of 5 tanks at x = 8, tank 0 moves to x = 10
    // and continues the row.
    p.x = tank->transform()->localPosition().x + tankSpanX;
    next->transform()->set_localPosition(p);
}

void GunkanNozzleInstantiator::UpdatePreviousNozzlePositionOfIndex(int index) {
    rt::GameObject* tank = TankAt(index);
    rt::GameObject* previous = GetPreviousNozzleOfIndex(index);
    if (!tank || !previous || previous == tank) return;
    rt::Vec3 p = previous->transform()->localPosition();
    // Mirror case on the left: tank 0 at x = 0 with a span of 2 puts the last tank at x = -2. With
    // just two tanks the same one is both neighbours, so the latest call decides its side.
    p.x = tank->transform()->localPosition().x - tankSpanX;
    previous->transform()->set_localPosition(p);
}

RT_REGISTER_COMPONENT(GunkanNozzleInstantiator);

}  // namespace sushi
