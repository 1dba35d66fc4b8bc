#pragma once
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/data/SushiConfig.h"
#include "runtime/core/Fields.h"
#include "runtime/ui/Sprite.h"
#include "runtime/ui/SpriteAtlas.h"

namespace sushi {

// One menu icon of an item of enumeration T. Sprites have no file reference yet, so the icon
// is set in code (the atlas loaders); the item type is authored.
template <typename T>
class IconItemBase {
public:
    T itemType{};                        // serialized
    std::shared_ptr<rt::Sprite> icon;

    virtual ~IconItemBase() = default;
    // The item's numeric value: a topping id, or a kitchen's number.
    virtual int GetItemId() const { return static_cast<int>(itemType); }
    // The item's own picture, else (kept from then on) the atlas's "{prefix}{id}"; null without either.
    std::shared_ptr<rt::Sprite> IconOrFrom(const rt::SpriteAtlas* atlas, const char* prefix = "neta_") {
        if (!icon && atlas) icon = atlas->GetSprite(prefix + std::to_string(GetItemId()));
        return icon;
    }
};

template <typename T>
class NetaIconItem : public IconItemBase<T> {};

#define SUSHI_ICON_ITEM(Name, Base)                                                   \
    class Name : public Base {                                                        \
    public:                                                                           \
        int GetItemId() const override { return static_cast<int>(this->itemType); }  \
        static void Describe(rt::StructFields<Name>& f) { f.Field("itemType", &Name::itemType); } \
    }

SUSHI_ICON_ITEM(NigiriNetaIconItem, NetaIconItem<SushiConfig::NigiriNetaType>);
SUSHI_ICON_ITEM(GunkanNetaIconItem, NetaIconItem<SushiConfig::GunkanNetaType>);
SUSHI_ICON_ITEM(MakiNetaIconItem, NetaIconItem<SushiConfig::MakiNetaType>);
SUSHI_ICON_ITEM(MakiDecoIconItem, NetaIconItem<SushiConfig::MakiDecoType>);
SUSHI_ICON_ITEM(KitchenIconItem, IconItemBase<AppConst::KitchenType>);

#undef SUSHI_ICON_ITEM

}  // namespace sushi
