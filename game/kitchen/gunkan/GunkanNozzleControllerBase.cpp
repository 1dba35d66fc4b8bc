/*
 * Builds one spawner object per topping configuration and drives the selected one from the
 * pointer. Update decides whether a touch pours, pauses or belongs to the plate, then
 * ActivateCurrentNozzle casts a ray to place the spawner and switch it on. _isTouchStarted spans
 * the touch and is announced to listeners, _isScratching blocks pouring for a touch that began on
 * the plate, and _activeSpawner remembers which nozzle to stop. Awake filters the configurations
 * before Start builds from them.
 */
#include "game/kitchen/gunkan/GunkanNozzleControllerBase.h"

#include <algorithm>
#include <cmath>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/base/NativeCamera.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/gunkan/GunkanNetaSpawner.h"
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Material.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

void GunkanNozzleControllerBase::set_IsTouchStarted(bool value) {
    // Listeners hear changes only, so OnDisable can set false without announcing a stop when no
    // touch was under way.
    if (_isTouchStarted == value) return;
    _isTouchStarted = value;
    _onNozzleActiveChanged.Raise(value);
}

void GunkanNozzleControllerBase::Awake() {
    // Without a camera there is no photo to pour and no camera to open.
    if (!NativeCamera::DeviceHasCamera())
        std::erase_if(configs, [](const rt::Ref<GunkanNozzleConfig>& c) {
            // Empty entries are kept here; Start still makes an object for them but does not list
            // it under a topping.
            const GunkanNozzleConfig* config = c.get();
            return config && (config->itemType == NetaType::Photo || config->itemType == NetaType::Camera);
        });
}

void GunkanNozzleControllerBase::Start() {
    for (size_t i = 0; i < configs.size(); ++i) {
        GunkanNozzleConfig* config = configs[i].get();
        auto* nozzle = rt::GameObject::Create("Nozzle_" + std::to_string(i));
        nozzle->transform()->SetParent(transform(), false);
        nozzle->set_layer(gameObject()->layer());
        auto* spawner = nozzle->AddComponent<GunkanNetaSpawner>();
        spawner->netaObjectRoot = netaObjectRoot;
        spawner->nozzleConfig = config;
        // Gives each nozzle its own base, 1000 apart: entry 0 gets 1000 and entry 2 gets 3000.
        spawner->basePhase = 1000 * (static_cast<int>(i) + 1);
        if (!config) continue;
        // If two configurations share a topping, the later one replaces the earlier in the lookup.
        _nozzleList[config->itemType] = nozzle;
        if (config->itemType == NetaType::Photo && !config->netaPrefabs.empty())
            GunkanManager::Instance()->PhotoNetaPrefab = config->netaPrefabs.front();
    }
    auto* manager = GunkanManager::Instance();
    if (manager->PhotoNetaPrefab) UpdatePhotoNetaTexture(manager->GetPhotoNetaTexture(nullptr));
}

void GunkanNozzleControllerBase::OnEnable() {
    EventManager::Instance()->StartListening<EventObject>(AppConst::EVENT_GUNKAN_PHOTO_NETA_TEXTURE_UPDATED, this,
                                                          &GunkanNozzleControllerBase::OnPhotoNetaTextureUpdated);
}

void GunkanNozzleControllerBase::OnDisable() {
    // Must name the same event, object and method as the registration in OnEnable for the pair to
    // match.
    EventManager::Instance()->StopListening<EventObject>(AppConst::EVENT_GUNKAN_PHOTO_NETA_TEXTURE_UPDATED, this,
                                                         &GunkanNozzleControllerBase::OnPhotoNetaTextureUpdated);
    // A nozzle left on would pour on by itself.
    if (GunkanNetaSpawner* spawner = _activeSpawner.get()) spawner->set_IsNozzleActive(false);
    _activeSpawner = nullptr;
    set_IsTouchStarted(false);
    _isScratching = false;
}

void GunkanNozzleControllerBase::OnDestroy() {
    _nozzleList.clear();
    configs.clear();
}

rt::GameObject* GunkanNozzleControllerBase::GetNozzle(NetaType type) const {
    auto it = _nozzleList.find(type);
    return it == _nozzleList.end() ? nullptr : it->second.get();
}

GunkanNetaSpawner* GunkanNozzleControllerBase::GetSpawner(NetaType type) const {
    rt::GameObject* nozzle = GetNozzle(type);
    return nozzle ? nozzle->GetComponent<GunkanNetaSpawner>() : nullptr;
}

void GunkanNozzleControllerBase::OnPhotoNetaTextureUpdated(const EventObject& payload) {
    rt::Log::Debug("{}: OnPhotoNetaTextureUpdated", "GunkanNozzleControllerBase");
    // Both a payload of another type and a null texture are ignored.
    if (auto* const* texture = payload.As<rt::Texture2D*>(); texture && *texture) UpdatePhotoNetaTexture(*texture);
}

void GunkanNozzleControllerBase::UpdatePhotoNetaTexture(rt::Texture2D* texture) {
    auto* manager = GunkanManager::Instance();
    rt::GameObject* prefab = manager->PhotoNetaPrefab.get();
    if (!texture || !prefab) return;
    // Loading the saved photo already announced it; a second copy would be waste.
    if (const auto* renderer = prefab->GetComponentInChildren<rt::Renderer>(true))
        if (const rt::Material* shown = renderer->sharedMaterial(); shown && shown->mainTexture() == texture) return;
    manager->ApplyPhotoNetaToPrefab();
}

void GunkanNozzleControllerBase::Update() {
    const rt::Vec2 pointer = rt::Input::mousePosition();
    if (rt::EventSystem::current().IsPointerOverGameObject()) {
        // Over a button the pour pauses; the touch itself goes on.
        if (_isTouchStarted) DeactivateCurrentNozzle();
        return;
    }
    (void)pointer;
    bool plate = false;
    if (rt::Input::GetMouseButtonDown(0)) {
        // A refused press leaves _isTouchStarted false, so holding it afterwards pours nothing
        // either.
        if (!CanStartTouch()) return;
        set_IsTouchStarted(true);
        ActivateCurrentNozzle(plate);
        // Only the frame of the press can start scratching. From then on the touch pours nothing,
        // even when it leaves the plate, until the button is released.
        if (plate) _isScratching = true;
    } else if (!rt::Input::GetMouseButton(0)) {
        if (rt::Input::GetMouseButtonUp(0)) {
            DeactivateCurrentNozzle();
            set_IsTouchStarted(false);
            _isScratching = false;
        }
    } else if (_isTouchStarted && !_isScratching) {
        ActivateCurrentNozzle(plate);
        // Sliding onto the plate in mid-pour merely pauses it: _isScratching stays false, so
        // pouring resumes once the finger moves off.
        if (plate) DeactivateCurrentNozzle();
    }
}

// Decides whether the ray's hit point may carry the nozzle. With topping A selected, a falling A
// piece is refused, while a settled A piece or any piece of topping B is accepted. Colliders
// directly under a parent tagged TAG_KAPPA are refused too.
bool GunkanNozzleControllerBase::IsPouredPiece(const rt::Collider* collider, NetaType selected) {
    const rt::Transform* parent = collider->transform()->parent();
    if (parent && parent->gameObject()->CompareTag(AppConst::TAG_KAPPA)) return false;
    const GunkanNeta* neta = collider->GetComponentInParent<GunkanNeta>(true);
    if (!neta) return false;
    // A piece still falling of the kind being poured would pull the nozzle down with it; once
    // settled (its immobilizer gone) it is something to pour onto like any other.
    return !neta->GetComponent<BaseImmobilizer>() || neta->netaType != selected;
}

void GunkanNozzleControllerBase::ActivateCurrentNozzle(bool& isPlateTouched) {
    isPlateTouched = false;
    if (_isScratching) return;
    rt::Camera* camera = targetCamera ? targetCamera.get() : rt::Camera::main();
    if (!camera) return;
    const rt::Vec2 pointer = rt::Input::mousePosition();
    const rt::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0});
    const NetaType selected = GetSelectedNetaType();
    bool hasPoint = false;
    rt::Vec3 point{0, 0, 0};
    rt::RaycastHit hit;
    if (rt::Physics::Raycast(ray, hit, NetaRaycastDistance()) && hit.collider) {
        const rt::GameObject* go = hit.collider->gameObject();
        if (go->CompareTag(AppConst::TAG_SYARI)) return;  // a pouring nozzle stays where it was
        // Tested before the selection, so the plate is reported even when no topping is chosen.
        if (go->CompareTag(AppConst::TAG_PLATE)) {
            isPlateTouched = true;
            return;
        }
        if (IsPouredPiece(hit.collider, selected)) {
            hasPoint = true;
            point = hit.point;
        }
    }
    if (selected == NetaType::None) return;
    GunkanNetaSpawner* spawner = GetSpawner(selected);
    if (!spawner) return;
    // Without a usable hit the nozzle goes where the ray crosses the plane z = 0. An origin z of
    // -10 and a direction z of 0.5 give t = 20. The threshold avoids dividing by almost zero for a
    // ray parallel to that plane, and a negative t would lie behind the origin.
    if (!hasPoint && std::fabs(ray.direction.z) > 1e-6f) {
        const float t = -ray.origin.z / ray.direction.z;
        if (t >= 0) point = ray.GetPoint(t);
    }
    // Another topping chosen while this touch poured: its nozzle stops first.
    if (GunkanNetaSpawner* previous = _activeSpawner.get(); previous && previous != spawner)
        previous->set_IsNozzleActive(false);
    _activeSpawner = spawner;
    // Moved before it is switched on, so activation already finds the nozzle under the finger.
    spawner->transform()->set_position(point);
    if (!spawner->IsNozzleActive()) spawner->set_IsNozzleActive(true);
}

// Stops the remembered spawner as well as the selected one, since the selection may have changed
// since the pour began.
void GunkanNozzleControllerBase::DeactivateCurrentNozzle() {
    if (GunkanNetaSpawner* spawner = _activeSpawner.get()) spawner->set_IsNozzleActive(false);
    _activeSpawner = nullptr;
    if (GunkanNetaSpawner* spawner = GetSpawner(GetSelectedNetaType())) spawner->set_IsNozzleActive(false);
}

}  // namespace sushi
