/*
 * Awake builds the tank: each usable template is copied as often as it asks, and a copy with
 * followers gets a school placed by SchoolOffsets and set up by CreateFollower. The fish go into
 * one dictionary keyed by neta type, which SetFishActive later walks to hide or show them. Start
 * must read the light's full intensity before Update begins to overwrite it with the dimmed value.
 * Scene changes between aquarium and kitchen switch fish and light together.
 */
#include "game/menus/AquariumFishProvider.h"

#include <algorithm>
#include <cmath>

#include "game/events/EventManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Physics.h"

namespace sushi {

using ST = AppConst::SceneType;

int AquariumFishProvider::VerticalFactor(int position) {
    if (position <= 0) return 0;
    return position % 2 == 1 ? -(position + 1) / 2 : position / 2;
}

// Rows grow by one place each, starting at two: five followers fill row 0 with two and row 1 with
// three.
std::vector<rt::Vec3> AquariumFishProvider::SchoolOffsets(const rt::Vec3& size, int followers) {
    std::vector<rt::Vec3> out;
    int row = 0, position = 0, rowLength = 2;
    for (int i = 0; i < followers; ++i) {
        // The three draws are made in this order for each follower; reordering them changes the
        // school that a given random sequence yields.
        const float r1 = rt::Random::Range(0.4f, 0.7f);
        const float r2 = rt::Random::Range(-0.8f, 0.8f);
        const float r3 = rt::Random::Range(0.8f, 1.0f);
        const float x = size.x * r2;
        // Even rows sit half a body higher, so neighbouring rows are staggered. With height 2, r1
        // 0.5, row 0 and position 1, y is 0.5 * 2 * -1 + 1 = 0.
        const float y = r1 * size.y * static_cast<float>(VerticalFactor(position)) + (row % 2 == 0 ? size.y * 0.5f : 0.0f);
        // Row 0 lies 0.45 of a body length along z, row 1 between 1.25 and 1.45.
        const float z = size.z * r3 * static_cast<float>(row) + size.z * 0.9f * 0.5f;
        out.emplace_back(x, y, z);
        if (++position >= rowLength) {
            position = 0;
            ++row;
            ++rowLength;
        }
    }
    return out;
}

float AquariumFishProvider::LightIntensity(float depth, float waterDepth, float maxIntensity) {
    // A tank of no depth has nowhere to get dark.
    if (!(waterDepth > 0) || !std::isfinite(depth)) return maxIntensity;
    // Light falls in a straight line and is gone at 80% of the depth: in water 10 deep, depth 4
    // gives half the intensity and 8 or more gives none. A negative depth counts as the surface.
    return (1 - std::min(std::max(depth, 0.0f) / (waterDepth * 0.8f), 1.0f)) * maxIntensity;
}

void AquariumFishProvider::Awake() {
    _targetCamera = GetComponent<rt::Camera>();
    CreateFish();
}

void AquariumFishProvider::OnEnable() {
    EventManager::Instance()->StartListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this,
                                                   &AquariumFishProvider::OnCurrentSceneChanged);
}

void AquariumFishProvider::OnDisable() {
    EventManager::Instance()->StopListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this,
                                                  &AquariumFishProvider::OnCurrentSceneChanged);
}

void AquariumFishProvider::CreateFish() {
    rt::Transform* parent = fishParent.get();
    for (const auto& prefabRef : fishPrefabs) {
        const rt::GameObject* prefab = prefabRef.get();
        const AquariumFish* template_ = prefab ? prefab->GetComponent<AquariumFish>() : nullptr;
        if (!template_) {
            rt::Log::Warning("{0}: a fish template without a fish is skipped", "AquariumFishProvider");
            continue;
        }
        for (int i = 0; i < template_->instances; ++i) {
            auto* fish = rt::Instantiate(prefab->GetComponent<AquariumFish>(), parent);
            _fishDictionary[fish->netaType].emplace_back(fish);
            if (fish->followers > 0) {
                // Without a collider the size stays zero, so the offsets are zero too and the
                // whole school aims at the leader's own place.
                rt::Vec3 size{0, 0, 0};
                if (auto* collider = fish->GetComponent<rt::Collider>()) size = collider->bounds().size();
                for (const rt::Vec3& offset : SchoolOffsets(size, fish->followers)) CreateFollower(*fish, *prefab, offset);
            }
            fish->WaterDepth = waterDepth;
            fish->WaterDepthZeroPoint = waterDepthZeroPoint;
            if (restrictOrbitRange) {
                fish->RestrictOrbitRange = true;
                fish->MinOrbitAngle = minOrbitAngle;
                fish->MaxOrbitAngle = maxOrbitAngle;
            }
        }
    }
}

// The prefab must carry an AquariumFish; CreateFish has checked that before it calls here.
void AquariumFishProvider::CreateFollower(AquariumFish& leader, const rt::GameObject& prefab, const rt::Vec3& offset) {
    auto* follower = rt::Instantiate(prefab.GetComponent<AquariumFish>(), fishParent.get());
    follower->targetToFollow = leader.transform();
    follower->followingMode = true;
    follower->followingZeal = kFollowerZeal;
    follower->WaterDepth = waterDepth;
    _fishDictionary[follower->netaType].emplace_back(follower);
    rt::Transform* t = follower->transform();
    const float s = rt::Random::Range(0.75f, 1.0f);
    t->set_localScale(t->localScale() * s);
    const rt::Vec3 scale = t->localScale();
    // A mirrored model has a negative x scale; the place and the mass go by its size.
    const float sx = std::abs(scale.x) > 0.00001f ? std::abs(scale.x) : 1.0f;
    // The offset is divided by the follower's scale: 1.2 at scale 0.6 is stored as 2. A scale near
    // zero divides by 1 instead.
    follower->targetOffset = offset / sx;
    if (auto* body = follower->GetComponent<rt::Rigidbody>()) {
        const float mean = (std::abs(scale.x) + std::abs(scale.y) + std::abs(scale.z)) / 3;
        // Mass follows the mean size of the axes: scales of -0.8, 0.8 and 0.8 turn a mass of 2
        // into 1.6. A zero or non-finite result leaves the body's mass as it was.
        const float mass = body->mass() * mean;
        if (mass > 0 && std::isfinite(mass)) body->set_mass(mass);
        if (follower->resetFollowerConstrain) body->set_constraints(rt::RigidbodyConstraints::None);
    }
    rt::Collider* a = leader.GetComponent<rt::Collider>();
    rt::Collider* b = follower->GetComponent<rt::Collider>();
    if (a && b) rt::Physics::IgnoreCollision(a, b);
}

void AquariumFishProvider::Start() {
    if (auto* light = directionalLight.get()) {
        light->gameObject()->SetActive(true);
        _maxLightIntensity = light->intensity;
    }
    _cameraHolderTransform = transform()->parent();
}

void AquariumFishProvider::Update() {
    rt::Transform* holder = _cameraHolderTransform.get();
    if (!holder) return;
    const float depth = std::max(0.0f, waterDepthZeroPoint - holder->position().y);
    // The stored depth starts at -1, which a clamped depth can't equal, so the first pass here
    // always sets the light. After that the light is written only when the depth changes.
    if (depth == _currentWaterDepth) return;
    _currentWaterDepth = depth;
    if (auto* light = directionalLight.get()) light->intensity = LightIntensity(depth, waterDepth, _maxLightIntensity);
}

// Hiding passes over caught fish, so the one on its way to the kitchen stays active. Showing
// touches only fish that are switched off, and fish that no longer exist are skipped.
void AquariumFishProvider::SetFishActive(bool active) {
    for (auto& [type, list] : _fishDictionary)
        for (auto& ref : list)
            if (AquariumFish* fish = ref.get(); fish && (!active || !fish->gameObject()->activeSelf()) &&
                                                (active || !fish->IsCaught()))
                fish->gameObject()->SetActive(active);
}

void AquariumFishProvider::OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p) {
    // The tank's light goes with its fish: a directional light would shine on the kitchen too.
    const bool toKitchen = p.OldScene == ST::NigiriAquariumScene && p.NewCurrentScene == ST::NigiriKitchenScene;
    const bool back = p.OldScene == ST::NigiriKitchenScene && p.NewCurrentScene == ST::NigiriAquariumScene;
    if (!toKitchen && !back) return;
    SetFishActive(back);
    if (rt::Light* light = directionalLight.get()) light->set_enabled(back);
}

RT_REGISTER_COMPONENT(AquariumFishProvider);

}  // namespace sushi
