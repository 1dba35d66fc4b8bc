/*
 * Turns clicks and menu taps into pieces falling on the rice, and keeps the record of them that
 * the rolling code works through. Awake builds a lookup from filling type to config; Spawn takes
 * the selected type from MakiManager, finds its template there and adds the new piece to the list.
 * That list's length is also what the limit is checked against, so removing entries makes room for
 * more drops. Photo texture events are heard while the component is enabled and passed on to the
 * manager.
 */
#include "game/kitchen/maki/MakiNetaSpawner.h"

#include <algorithm>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/base/NativeCamera.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNeta.h"
#include "game/kitchen/maki/MakiNetaConfig.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/input/Input.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

using NetaType = SushiConfig::MakiNetaType;

namespace {

// For log messages: a value without a registered name is shown as its number.
std::string TypeName(NetaType type) {
    const char* name = rt::EnumTraits<NetaType>::Info().NameOf(static_cast<int>(type));
    return name ? name : std::to_string(static_cast<int>(type));
}

}  // namespace

// The removal must come before the lookup is built, or the photo and camera would still be found
// by type. It edits netaConfigs itself, the list the menu copies for its items.
void MakiNetaSpawner::Awake() {
    // Without a camera there is no photo to drop and no camera to open.
    if (!NativeCamera::DeviceHasCamera())
        std::erase_if(netaConfigs, [](const rt::Ref<MakiNetaConfig>& c) {
            const MakiNetaConfig* config = c.get();
            return config && (config->NetaType() == NetaType::Photo || config->NetaType() == NetaType::Camera);
        });
    // emplace keeps an existing entry, so of two configs with the same type the first one counts.
    for (const auto& ref : netaConfigs)
        if (MakiNetaConfig* config = ref.get()) _configList.emplace(config->NetaType(), ref);

    auto* manager = MakiManager::Instance();
    if (auto it = _configList.find(NetaType::Photo); it != _configList.end())
        if (rt::GameObject* prefab = it->second->netaPrefab.get()) manager->PhotoNetaPrefab = prefab;
    if (manager->PhotoNetaPrefab) UpdatePhotoNetaTexture(manager->GetPhotoNetaTexture(nullptr));
    _sePlayer = std::make_unique<SEPlayer>(_seAudioSource.get());
}

void MakiNetaSpawner::OnEnable() {
    EventManager::Instance()->StartListening(AppConst::EVENT_MAKI_PHOTO_NETA_TEXTURE_UPDATED, this,
                                                              &MakiNetaSpawner::OnPhotoNetaTextureUpdated);
}

void MakiNetaSpawner::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_MAKI_PHOTO_NETA_TEXTURE_UPDATED, this,
                                                             &MakiNetaSpawner::OnPhotoNetaTextureUpdated);
}

void MakiNetaSpawner::OnPhotoNetaTextureUpdated(const EventObject& payload) {
    rt::Log::Debug("{}: OnPhotoNetaTextureUpdated", "MakiNetaSpawner");
    if (rt::Texture2D* const* texture = payload.As<rt::Texture2D*>()) UpdatePhotoNetaTexture(*texture);
}

// The texture serves as a check that there is a picture; the manager applies its own to the
// template.
void MakiNetaSpawner::UpdatePhotoNetaTexture(rt::Texture2D* texture) {
    if (!texture) return;
    MakiManager::Instance()->ApplyPhotoNetaToPrefab();
}

void MakiNetaSpawner::Update() {
    // A press over the UI belongs to the menu, whose tap handler calls Spawn itself; without this
    // check one tap could drop two pieces.
    if (rt::Input::GetMouseButtonDown(0) && !rt::EventSystem::current().IsPointerOverGameObject()) Spawn();
}

const MakiNetaConfig* MakiNetaSpawner::ConfigOf(MakiNetaType type) const {
    auto it = _configList.find(type);
    return it == _configList.end() ? nullptr : it->second.get();
}

// Returns false at the limit or when the type has no template, before anything is created or
// played.
bool MakiNetaSpawner::Spawn() {
    if (IsGetMaxNumberOfSpawnedNeta()) return false;
    const MakiNetaType type = MakiManager::Instance()->SelectedNetaType();
    const MakiNetaConfig* config = ConfigOf(type);
    const rt::GameObject* prefab = config ? config->netaPrefab.get() : nullptr;
    if (!prefab) {
        rt::Log::Warning("MakiNetaSpawner: filling {} has no piece to drop", TypeName(type));
        return false;
    }
    rt::Vec3 at = creationPoint ? creationPoint->position() : transform()->position();
    // One draw at a time: the order of a call's arguments is the compiler's to choose.
    const float dx = rt::Random::Range(-2.0f, 2.0f);
    const float dz = rt::Random::Range(-1.5f, 1.5f);
    at += rt::Vec3(dx, 0, dz);
    // The random turn is about x alone, so the piece's length stays along the roll's x axis.
    const rt::Quat rotation = rt::math::Euler(rt::Random::Range(-180.0f, 180.0f), 0, 0);
    rt::GameObject* piece = rt::Instantiate(prefab, at, rotation);
    if (auto* neta = piece->GetComponent<MakiNeta>()) {
        // The piece needs the container to know where to go when it lands, and its type is what
        // IsPhotoNetaCreated looks for later.
        neta->netaType = config->NetaType();
        neta->NetaContainer = netaContainer;
        neta->IsUseChildCollider = true;
    }
    if (_sePlayer) _sePlayer->PlaySE(false);
    _createdList.emplace_back(piece);
    return true;
}

bool MakiNetaSpawner::IsPhotoNetaCreated() const {
    return std::any_of(_createdList.begin(), _createdList.end(), [](const rt::Ref<rt::GameObject>& r) {
        const rt::GameObject* go = r.get();
        const MakiNeta* neta = go ? go->GetComponent<MakiNeta>() : nullptr;
        return neta && neta->netaType == NetaType::Photo;
    });
}

// Counts direct children of the container, so pieces still falling are left out.
int MakiNetaSpawner::OnSyariNetaCount() const {
    const rt::Transform* container = netaContainer.get();
    return container ? container->childCount() : 0;
}

RT_REGISTER_COMPONENT(MakiNetaSpawner);

}  // namespace sushi
