/*
 * Puts one theme onto the objects of the counter scene. Initialize fills in the references the
 * scene left unset, and OnThemeChangedWithConfig then pushes each part of the config to its
 * target: materials, background picture, decorative layers, and finally music and lights unless
 * the ending is on. The small helpers above the methods carry the rules for absent values, so a
 * scene or a theme that lacks a part still gets the rest.
 */
#include "game/counter/ThemeChanger.h"

#include <array>

#include "game/counter/CounterSceneManager.h"
#include "game/util/ClearSpriteReferencesOnDestroy.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

// The renderers of the first two sliding doors of the counter scene manager on this object.
std::array<rt::MeshRenderer*, 2> CounterDoorRenderers(const rt::GameObject& go) {
    std::array<rt::MeshRenderer*, 2> out{nullptr, nullptr};
    const auto* manager = go.GetComponent<CounterSceneManager>();
    if (!manager) return out;
    // The slot keeps the door's index: a null door leaves its slot null instead of moving the next
    // door up. A list of one door fills slot 0 only.
    for (size_t i = 0; i < out.size() && i < manager->slidingDoors.size(); ++i)
        if (auto* door = manager->slidingDoors[i].get()) out[i] = door->GetComponent<rt::MeshRenderer>();
    return out;
}

const char* LoadStateName(rt::AudioDataLoadState s) {
    switch (s) {
        case rt::AudioDataLoadState::Unloaded: return "Unloaded";
        case rt::AudioDataLoadState::Loading: return "Loading";
        case rt::AudioDataLoadState::Loaded: return "Loaded";
        case rt::AudioDataLoadState::Failed: return "Failed";
    }
    // Reached only by a value that matches none of the cases, since each of them returns.
    return "Unloaded";
}

// Skips a missing renderer but hands a null material on, unlike SetMaterials below.
void SetMaterial(const rt::Ref<rt::MeshRenderer>& renderer, rt::Material* material) {
    if (auto* r = renderer.get()) r->set_sharedMaterial(material);
}

// A theme without this material leaves the renderers as they are, so they keep what an earlier
// theme or the scene gave them.
void SetMaterials(const std::vector<rt::Ref<rt::MeshRenderer>>& renderers, const rt::Ref<rt::Material>& material) {
    if (!material) return;
    for (const auto& r : renderers) SetMaterial(r, material.get());
}

// Colour and intensity are applied independently, and each has a value meaning "leave alone":
// alpha 0 or less for the colour, a negative number for the intensity. With alpha 0.5 and
// intensity -1 the light takes the colour at alpha 1 and keeps its brightness. An intensity of 0
// does count and turns the light down to nothing.
void SetLight(const rt::Ref<rt::Light>& ref, rt::Color color, float intensity) {
    rt::Light* light = ref.get();
    if (!light) return;
    if (color.a > 0) light->color = rt::Color{color.r, color.g, color.b, 1};
    if (intensity >= 0) light->intensity = intensity;
}

}  // namespace

void RebuildThemeObjects(rt::Transform* parent, const std::vector<rt::Ref<rt::GameObject>>& templates) {
    if (!parent) return;
    // Destroyed children stay listed until the frame ends; copy the list, destroy the live ones.
    const std::vector<rt::Transform*> children = parent->children();
    // A second rebuild in the same frame still finds the children of the first one listed, so
    // those already destroyed are passed over.
    for (rt::Transform* child : children)
        if (!child->gameObject()->IsDestroyed()) rt::Destroy(child->gameObject());
    for (const auto& original : templates) {
        if (auto* go = original.get())
            rt::Instantiate(go, parent);
        else
            rt::Log::Warning("ThemeChanger: a decorative template of {} is missing", parent->gameObject()->name());
    }
}

// A reference set in the scene wins; only empty ones are filled. With neither a source nor a beat
// monitor the source stays null, and ChangeMusic then warns and does nothing.
void ThemeChanger::Initialize() {
    if (!_bgmAudioSource) {
        if (auto* monitor = bgmBeatMonitor.get()) _bgmAudioSource = monitor->audioSource;
    }
    if (!fusumaRenderer1 || !fusumaRenderer2) {
        const auto doors = CounterDoorRenderers(*gameObject());
        // Each renderer is filled on its own, so a scene may set one and leave the other to the
        // lookup. The second one takes door 1 even when the first was set by hand.
        if (!fusumaRenderer1 && doors[0]) fusumaRenderer1 = doors[0];
        if (!fusumaRenderer2 && doors[1]) fusumaRenderer2 = doors[1];
    }
}

void ThemeChanger::OnThemeChangedWithConfig(const ThemeConfig& config) {
    ThemeBgChanger::OnThemeChangedWithConfig(config);
    rt::Material* material = config.themeMaterial.get();
    SetMaterial(fusumaRenderer1, material);
    SetMaterial(fusumaRenderer2, material);
    SetMaterial(pictureFrame, material);
    ApplyBgSprite(config);
    RebuildThemeObjects(themeObjectsParentBG1.get(), config.objectPrefabsBG1);
    RebuildThemeObjects(themeObjectsParentBG2.get(), config.objectPrefabsBG2);
    SetMaterials(wallRenderers, config.wallMaterial);
    SetMaterials(counterRenderers, config.counterMaterial);
    SetMaterials(floorRenderers, config.floorMaterial);
    SetMaterials(trimRenderers, config.trimMaterial);
    SetMaterials(lanternRenderers, config.lanternMaterial);

    // The ending has its own music and light; a theme bought meanwhile is heard from the next round.
    const auto ending = StateManager::Instance()->GetCurrentSubSceneOfScene(AppConst::SceneType::CounterScene);
    if (ending != AppConst::SceneType::EndingScene) {
        ChangeMusic(config);
        ChangeLights(config);
    }
}

void ThemeChanger::ChangeLights(const ThemeConfig& config) {
    SetLight(roomLight, config.roomLightColor, config.roomLightIntensity);
    SetLight(fillLight, config.fillLightColor, config.fillLightIntensity);
}

void ThemeChanger::ApplyBgSprite(const ThemeConfig& config) {
    rt::Image* image = bgImage.get();
    if (!image) return;
    // Assigned without a check, so a theme with no picture also takes the former one away.
    image->sprite = config.themeBgSprite;
    // Once: the picture must not outlive the interface that shows it.
    if (!image->gameObject()->GetComponent<ClearSpriteReferencesOnDestroy>())
        image->gameObject()->AddComponent<ClearSpriteReferencesOnDestroy>();
}

void ThemeChanger::ChangeMusic(const ThemeConfig& config) {
    rt::AudioSource* source = _bgmAudioSource.get();
    if (!source) {
        rt::Log::Warning("ThemeChanger: {} has no music source; the theme's music is not played", gameObject()->name());
        return;
    }
    // The old track's samples are released while the source still points at it; after the next
    // line that reference is gone.
    if (auto* old = source->clip.get()) old->UnloadAudioData();
    source->clip = config.bgm;
    rt::AudioClip* clip = config.bgm.get();
    // A clip marked for preloading is not asked to load here; the others need the explicit call.
    if (clip && !clip->preloadAudioData()) clip->LoadAudioData();
    if (auto* monitor = bgmBeatMonitor.get()) {
        // The monitor gets the new tempo before it restarts, and both happen before Play, so its
        // count begins with the new track.
        monitor->SetBpm(config.bgmBpm);
        monitor->Restart();
    }
    rt::Log::Debug("BGM clip state={0}", clip ? LoadStateName(clip->loadState()) : "none");
    source->Play();
}

RT_REGISTER_COMPONENT(ThemeChanger);

}  // namespace sushi
