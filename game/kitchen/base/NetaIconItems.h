#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/kitchen/base/IconItemBase.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/ui/SpriteAtlas.h"

namespace sushi {

// Every menu icon of the game, looked up by id: the kitchens' icons by kitchen number and the
// toppings' and decorations' icons by topping id. Authored once as a template holding this
// component; the lookups build their maps on first use.
class NetaIconItems : public rt::Behaviour {
public:
    std::vector<KitchenIconItem> kitchenIconItems;        // serialized
    std::vector<NigiriNetaIconItem> nigiriNetaIconItems;  // serialized
    std::vector<GunkanNetaIconItem> gunkanNetaIconItems;  // serialized
    std::vector<MakiNetaIconItem> makiNetaIconItems;      // serialized
    std::vector<MakiDecoIconItem> makiDecoIconItems;      // serialized
    // serialized: where items without a picture take theirs, "kitchen_{id}" and "neta_{id}"
    rt::Ref<rt::SpriteAtlas> iconAtlas;

    static void Describe(rt::Fields<NetaIconItems>& f) {
        f.Field("kitchenIconItems", &NetaIconItems::kitchenIconItems)
            .Field("nigiriNetaIconItems", &NetaIconItems::nigiriNetaIconItems)
            .Field("gunkanNetaIconItems", &NetaIconItems::gunkanNetaIconItems)
            .Field("makiNetaIconItems", &NetaIconItems::makiNetaIconItems)
            .Field("makiDecoIconItems", &NetaIconItems::makiDecoIconItems)
            .Field("iconAtlas", &NetaIconItems::iconAtlas);
    }

    // The sprite, or null when the id has no icon.
    std::shared_ptr<rt::Sprite> GetNetaIconWithNetaId(int id);
    std::shared_ptr<rt::Sprite> GetKithenIconWithKithenId(int kitchenId);
    // The icons of a topping's kitchen: the topping id's thousands digit.
    std::shared_ptr<rt::Sprite> GetKitchenIconOfNetaId(int netaId) { return GetKithenIconWithKithenId(netaId / 1000); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using IconMap = std::map<int, std::shared_ptr<rt::Sprite>>;
    void BuildKitchenIcons();
    void BuildNetaIcons();

    std::optional<IconMap> _kitchenIconDictionary;
    std::optional<IconMap> _netaIconDictionary;
};

}  // namespace sushi
