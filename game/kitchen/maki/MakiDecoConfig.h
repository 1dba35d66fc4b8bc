/*
 * Holds the settings of one maki decoration as plain data. The tool type says which kind of tool
 * the entry is for, and the remaining fields carry textures, colours, templates, timing and sound.
 * Describe lists the fields by name, including the item type inherited from the icon base, which
 * DecoType hands out.
 */
#pragma once
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/kitchen/base/IconItemBase.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Texture.h"

namespace sushi {

// Which decoration tool applies a maki decoration.
enum class MakiDecoModelType : int { Paint = 0, Particle = 1, Mesh = 2, RollSheet = 3 };

// One maki decoration of the menu: its tool and what that tool needs. A data asset.
class MakiDecoConfig : public rt::Component, public MakiDecoIconItem {
public:
    MakiDecoModelType makiDecoModelType = MakiDecoModelType::Paint;  // serialized
    rt::Ref<rt::Texture> brushTexture;                               // serialized
    // Off by default, so the opaque white below is just a starting value.
    bool useColor = false;                                           // serialized
    rt::Color brushColor{1, 1, 1, 1};                                // serialized
    // Same list type as the brushes' brushPrefabs, where one entry is used as it is and several
    // are drawn from at random.
    std::vector<rt::Ref<rt::GameObject>> decoPrefabs;                // serialized
    rt::Ref<rt::GameObject> decoParticle;                            // serialized
    // Same default as the brushes' own interval, which is counted in seconds while the finger is
    // held.
    float spawnInterval = 0.3f;                                      // serialized
    float minSpawnDistance = 0;                                      // serialized
    // MakiDecoMeshBrush has two flags of the same names and reads them only while its colour flag
    // is on.
    bool isScaleRandomized = false;                                  // serialized
    bool isAlphaRandomized = false;                                  // serialized
    // The outer sheet for a small, medium and large roll.
    std::vector<rt::Ref<rt::Texture>> rollTextures;                  // serialized
    rt::Ref<rt::AudioClip> seAudioClip;                              // serialized

    SushiConfig::MakiDecoType DecoType() const { return itemType; }

    static void Describe(rt::Fields<MakiDecoConfig>& f) {
        // A new field has to be added to this list as well, or it stays undescribed.
        f.Field("itemType", &MakiDecoConfig::itemType)
            .Field("makiDecoModelType", &MakiDecoConfig::makiDecoModelType)
            .Field("brushTexture", &MakiDecoConfig::brushTexture)
            .Field("useColor", &MakiDecoConfig::useColor)
            .Field("brushColor", &MakiDecoConfig::brushColor)
            .Field("decoPrefabs", &MakiDecoConfig::decoPrefabs)
            .Field("decoParticle", &MakiDecoConfig::decoParticle)
            .Field("spawnInterval", &MakiDecoConfig::spawnInterval)
            .Field("minSpawnDistance", &MakiDecoConfig::minSpawnDistance)
            .Field("isScaleRandomized", &MakiDecoConfig::isScaleRandomized)
            .Field("isAlphaRandomized", &MakiDecoConfig::isAlphaRandomized)
            .Field("rollTextures", &MakiDecoConfig::rollTextures)
            .Field("seAudioClip", &MakiDecoConfig::seAudioClip);
    }
};

}  // namespace sushi

// Repeats the enum's names and numbers, so a new or renumbered tool must be changed in both
// places.
RT_ENUM_NAMES(sushi::MakiDecoModelType, {{"Paint", 0}, {"Particle", 1}, {"Mesh", 2}, {"RollSheet", 3}});
