#pragma once
#include <memory>
#include <vector>

#include "runtime/audio/AudioClip.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Material.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// How one theme dresses the restaurant: the room's material, the counter's background picture,
// the decorative templates of the two background layers and the music with its tempo; and, where
// set, the walls, counter, floor, woodwork and lanterns and the colour and strength of the lights.
struct ThemeConfig {
    rt::Ref<rt::Material> themeMaterial;                  // serialized
    // Images share their sprites, so this one is shared too; sprites have no file reference yet,
    // so it is set in code (or left empty, which clears the picture).
    std::shared_ptr<rt::Sprite> themeBgSprite;
    std::vector<rt::Ref<rt::GameObject>> objectPrefabsBG1;  // serialized, templates
    std::vector<rt::Ref<rt::GameObject>> objectPrefabsBG2;  // serialized, templates
    rt::Ref<rt::AudioClip> bgm;                            // serialized
    float bgmBpm = 120;                                    // serialized
    // Left empty, a surface keeps what it has.
    rt::Ref<rt::Material> wallMaterial, counterMaterial, floorMaterial, trimMaterial, lanternMaterial;  // serialized
    // A light colour with zero alpha, or an intensity below 0, leaves that light as it is.
    rt::Color roomLightColor{0, 0, 0, 0}, fillLightColor{0, 0, 0, 0};  // serialized
    float roomLightIntensity = -1, fillLightIntensity = -1;            // serialized

    static void Describe(rt::StructFields<ThemeConfig>& f) {
        f.Field("themeMaterial", &ThemeConfig::themeMaterial)
            .Field("objectPrefabsBG1", &ThemeConfig::objectPrefabsBG1)
            .Field("objectPrefabsBG2", &ThemeConfig::objectPrefabsBG2)
            .Field("bgm", &ThemeConfig::bgm)
            .Field("bgmBpm", &ThemeConfig::bgmBpm)
            .Field("wallMaterial", &ThemeConfig::wallMaterial)
            .Field("counterMaterial", &ThemeConfig::counterMaterial)
            .Field("floorMaterial", &ThemeConfig::floorMaterial)
            .Field("trimMaterial", &ThemeConfig::trimMaterial)
            .Field("lanternMaterial", &ThemeConfig::lanternMaterial)
            .Field("roomLightColor", &ThemeConfig::roomLightColor)
            .Field("roomLightIntensity", &ThemeConfig::roomLightIntensity)
            .Field("fillLightColor", &ThemeConfig::fillLightColor)
            .Field("fillLightIntensity", &ThemeConfig::fillLightIntensity);
    }
};

}  // namespace sushi
