#pragma once
#include <memory>

#include "game/data/SushiConfig.h"
#include "game/kitchen/gunkan/GunkanNozzleConfig.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// One entry of the nigiri decoration menu: either a topping poured from a nozzle like the
// gunkan's, or the burner whose flame sears the slice. A data asset, one template per entry.
class NigiriDecoConfig : public rt::Component {
public:
    enum class NigiriDecoModelType : int { GunkanNetaModel = 0, BurnerModel = 1, None = 2 };

    SushiConfig::NigiriDecoType decoType = SushiConfig::NigiriDecoType::None;  // serialized
    NigiriDecoModelType modelType = NigiriDecoModelType::None;                 // serialized
    rt::Ref<GunkanNozzleConfig> gunkanNozzleConfig;                            // serialized: GunkanNetaModel
    rt::Ref<rt::GameObject> decoPrefab;                                        // serialized: BurnerModel's flame
    // The menu picture; the sprite is made from it on first use.
    rt::Ref<rt::Texture> iconTexture;                                          // serialized
    std::shared_ptr<rt::Sprite> icon;

    static void Describe(rt::Fields<NigiriDecoConfig>& f) {
        f.Field("decoType", &NigiriDecoConfig::decoType)
            .Field("modelType", &NigiriDecoConfig::modelType)
            .Field("gunkanNozzleConfig", &NigiriDecoConfig::gunkanNozzleConfig)
            .Field("decoPrefab", &NigiriDecoConfig::decoPrefab)
            .Field("iconTexture", &NigiriDecoConfig::iconTexture);
    }

    // The menu icon; null without a picture.
    std::shared_ptr<rt::Sprite> Icon();
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::NigiriDecoConfig::NigiriDecoModelType, {{"GunkanNetaModel", 0}, {"BurnerModel", 1}, {"None", 2}});
