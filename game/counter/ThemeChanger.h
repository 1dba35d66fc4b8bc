#pragma once
#include "game/audio/AudioBeatMonitor.h"
#include "game/data/ThemeBgChanger.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Image.h"

namespace sushi {

// Dresses the counter in the current theme: the background, the two sliding doors and the
// picture frame take the theme's material, the interface background its picture, the two
// background layers its decorative objects, and the music its track and tempo (except during
// the ending, whose music plays on). Walls, counter, floor, woodwork and lanterns take the
// theme's materials for them, and the two room lights its colours (not during the ending either,
// which dims them).
class ThemeChanger : public ThemeBgChanger {
public:
    rt::Ref<rt::MeshRenderer> fusumaRenderer1;        // serialized; else the counter's first door
    rt::Ref<rt::MeshRenderer> fusumaRenderer2;        // serialized; else the counter's second door
    rt::Ref<rt::MeshRenderer> pictureFrame;           // serialized
    rt::Ref<rt::Image> bgImage;                       // serialized
    rt::Ref<rt::Transform> themeObjectsParentBG1;     // serialized
    rt::Ref<rt::Transform> themeObjectsParentBG2;     // serialized
    rt::Ref<AudioBeatMonitor> bgmBeatMonitor;         // serialized
    std::vector<rt::Ref<rt::MeshRenderer>> wallRenderers, counterRenderers, floorRenderers, trimRenderers,
        lanternRenderers;                             // serialized
    rt::Ref<rt::Light> roomLight, fillLight;          // serialized

    static void Describe(rt::Fields<ThemeChanger>& f) {
        auto base = f.template As<ThemeBgChanger>();
        ThemeBgChanger::Describe(base);
        f.Field("fusumaRenderer1", &ThemeChanger::fusumaRenderer1)
            .Field("fusumaRenderer2", &ThemeChanger::fusumaRenderer2)
            .Field("pictureFrame", &ThemeChanger::pictureFrame)
            .Field("bgImage", &ThemeChanger::bgImage)
            .Field("themeObjectsParentBG1", &ThemeChanger::themeObjectsParentBG1)
            .Field("themeObjectsParentBG2", &ThemeChanger::themeObjectsParentBG2)
            .Field("bgmBeatMonitor", &ThemeChanger::bgmBeatMonitor)
            .Field("bgmAudioSource", &ThemeChanger::_bgmAudioSource)
            .Field("wallRenderers", &ThemeChanger::wallRenderers)
            .Field("counterRenderers", &ThemeChanger::counterRenderers)
            .Field("floorRenderers", &ThemeChanger::floorRenderers)
            .Field("trimRenderers", &ThemeChanger::trimRenderers)
            .Field("lanternRenderers", &ThemeChanger::lanternRenderers)
            .Field("roomLight", &ThemeChanger::roomLight)
            .Field("fillLight", &ThemeChanger::fillLight);
    }

    rt::AudioSource* bgmAudioSource() const { return _bgmAudioSource.get(); }

protected:
    void Initialize() override;
    void OnThemeChangedWithConfig(const ThemeConfig& config) override;

private:
    void ApplyBgSprite(const ThemeConfig& config);
    void ChangeMusic(const ThemeConfig& config);
    void ChangeLights(const ThemeConfig& config);

    rt::Ref<rt::AudioSource> _bgmAudioSource;  // serialized; else the beat monitor's source
};

// Rebuilds a background layer: every child of `parent` goes and one copy of each template comes.
void RebuildThemeObjects(rt::Transform* parent, const std::vector<rt::Ref<rt::GameObject>>& templates);

}  // namespace sushi
