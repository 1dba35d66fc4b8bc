/*
 * Turns the authored icon lists into two id-to-sprite maps and answers lookups from them. The maps
 * are built on enable or by the first lookup that finds them missing, and dropped on disable, so
 * edits to the lists show only after a rebuild.
 */
#include "game/kitchen/base/NetaIconItems.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

namespace {
template <typename Items>
void AddAll(std::map<int, std::shared_ptr<rt::Sprite>>& map, const Items& items) {
    for (const auto& item : items) map[item.GetItemId()] = item.icon;  // a later id replaces an earlier one
}
}  // namespace

void NetaIconItems::BuildKitchenIcons() {
    // Engages the optional even when the list is empty, so an empty menu is not rebuilt at each
    // lookup.
    _kitchenIconDictionary.emplace();
    AddAll(*_kitchenIconDictionary, kitchenIconItems);
}

void NetaIconItems::BuildNetaIcons() {
    _netaIconDictionary.emplace();
    AddAll(*_netaIconDictionary, nigiriNetaIconItems);
    AddAll(*_netaIconDictionary, gunkanNetaIconItems);
    AddAll(*_netaIconDictionary, makiNetaIconItems);
    // Added last, so these icons win if an id also occurs in the lists above.
    AddAll(*_netaIconDictionary, makiDecoIconItems);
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
    // Uses find because indexing would insert an empty entry for an unknown id.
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
