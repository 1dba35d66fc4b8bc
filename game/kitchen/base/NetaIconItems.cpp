/*
 * Builds two id-to-sprite maps from the authored item lists and answers icon lookups from them.
 * Either map is built when the component is enabled or at the first lookup that finds it absent,
 * and both are dropped on disable. An empty optional means "not built", which differs from a map
 * that was built but has no entries.
 */
#include "game/kitchen/base/NetaIconItems.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/Log.h"

namespace sushi {

namespace {
// An item without a picture takes the atlas's sprite of its id; a later id replaces an earlier one.
template <typename Items>
void AddAll(std::map<int, std::shared_ptr<rt::Sprite>>& map, Items& items, const rt::SpriteAtlas* atlas,
            const char* prefix) {
    for (auto& item : items) {
        if (!item.IconOrFrom(atlas, prefix)) rt::Log::Warning("NetaIconItems: no icon for {}{}", prefix, item.GetItemId());
        // Stored even when no icon was found, so a lookup of that id gives null just as for an
        // unknown id.
        map[item.GetItemId()] = item.icon;
    }
}
}  // namespace

void NetaIconItems::BuildKitchenIcons() {
    _kitchenIconDictionary.emplace();
    AddAll(*_kitchenIconDictionary, kitchenIconItems, iconAtlas.get(), "kitchen_");
}

void NetaIconItems::BuildNetaIcons() {
    _netaIconDictionary.emplace();
    const rt::SpriteAtlas* atlas = iconAtlas.get();
    // The four lists share one map, so their order matters: an id in both the nigiri and the
    // decoration list ends with the decoration's icon.
    AddAll(*_netaIconDictionary, nigiriNetaIconItems, atlas, "neta_");
    AddAll(*_netaIconDictionary, gunkanNetaIconItems, atlas, "neta_");
    AddAll(*_netaIconDictionary, makiNetaIconItems, atlas, "neta_");
    AddAll(*_netaIconDictionary, makiDecoIconItems, atlas, "neta_");
}

void NetaIconItems::OnEnable() {
    if (!_kitchenIconDictionary) BuildKitchenIcons();
    if (!_netaIconDictionary) BuildNetaIcons();
}

void NetaIconItems::OnDisable() {
    // Forgotten, not merely emptied: the next enable or lookup builds them again.
    _kitchenIconDictionary.reset();
    _netaIconDictionary.reset();
}

std::shared_ptr<rt::Sprite> NetaIconItems::GetNetaIconWithNetaId(int id) {
    if (!_netaIconDictionary) BuildNetaIcons();
    auto it = _netaIconDictionary->find(id);
    return it == _netaIconDictionary->end() ? nullptr : it->second;
}

std::shared_ptr<rt::Sprite> NetaIconItems::GetKithenIconWithKithenId(int kitchenId) {
    if (!_kitchenIconDictionary) BuildKitchenIcons();
    auto it = _kitchenIconDictionary->find(kitchenId);
    return it == _kitchenIconDictionary->end() ? nullptr : it->second;
}

RT_REGISTER_COMPONENT(NetaIconItems);

}  // namespace sushi
