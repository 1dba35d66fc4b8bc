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
// the decorative templates of the two background layers and the music with its tempo.
struct ThemeConfig {
    rt::Ref<rt::Material> themeMaterial;                  // serialized
    // Images share their sprites, so this one is shared too; sprites have no file reference yet,
    // so it is set in code (or left empty, which clears the picture).
    std::shared_ptr<rt::Sprite> themeBgSprite;
    std::vector<rt::Ref<rt::GameObject>> objectPrefabsBG1;  // serialized, templates
    std::vector<rt::Ref<rt::GameObject>> objectPrefabsBG2;  // serialized, templates
    rt::Ref<rt::AudioClip> bgm;                            // serialized
    float bgmBpm = 120;                                    // serialized

    static void Describe(rt::StructFields<ThemeConfig>& f) {
        f.Field("themeMaterial", &ThemeConfig::themeMaterial)
            .Field("objectPrefabsBG1", &ThemeConfig::objectPrefabsBG1)
            .Field("objectPrefabsBG2", &ThemeConfig::objectPrefabsBG2)
            .Field("bgm", &ThemeConfig::bgm)
            .Field("bgmBpm", &ThemeConfig::bgmBpm);
    }
};

}  // namespace sushi
