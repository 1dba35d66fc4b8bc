#include "game/data/MasterTables.h"

#include <string>

namespace sushi {

const CharacterData* Character::FindById(int characterId) const {
    for (const auto& r : dataArray)
        if (r.id == characterId) return &r;
    return nullptr;
}

const CharacterData* Character::FindByName(const std::string& name) const {
    for (const auto& r : dataArray)
        if (r.name == name) return &r;
    return nullptr;
}

const NetaData& Neta::FindById(int id) const {
    if (!_byId) {
        _byId.emplace();
        for (size_t i = 0; i < dataArray.size(); ++i) (*_byId)[dataArray[i].id] = i;
    }
    auto it = _byId->find(id);
    if (it == _byId->end()) throw KeyNotFoundException("no topping with id " + std::to_string(id));
    return dataArray[it->second];
}

std::vector<NetaData> Neta::FindByPackId(int packId) const {
    if (!_byPack) {
        _byPack.emplace();
        for (size_t i = 0; i < dataArray.size(); ++i) (*_byPack)[dataArray[i].packid].push_back(i);
    }
    std::vector<NetaData> out;
    auto it = _byPack->find(packId);
    if (it == _byPack->end()) return out;
    for (size_t i : it->second) out.push_back(dataArray[i]);
    return out;
}

std::vector<NetaData> Neta::FindOrderNetaByPackIds(const std::vector<int>& sushiPacks,
                                                   const std::map<int, int>* netaExcluded) const {
    std::vector<NetaData> out;
    for (int pack : sushiPacks)
        for (const auto& row : FindByPackId(pack)) {
            if (row.orderprice == 0) continue;
            if (netaExcluded && netaExcluded->count(row.id)) continue;
            out.push_back(row);
        }
    return out;
}

std::vector<PackData> Pack::FindByKitchenId(int kitchenId) const {
    if (!_byKitchen) {
        _byKitchen.emplace();
        for (size_t i = 0; i < dataArray.size(); ++i) (*_byKitchen)[dataArray[i].kitchenid].push_back(i);
    }
    std::vector<PackData> out;
    auto it = _byKitchen->find(kitchenId);
    if (it == _byKitchen->end()) return out;
    for (size_t i : it->second) out.push_back(dataArray[i]);
    return out;
}

const PackData* Pack::FindById(int packId) const {
    for (const auto& r : dataArray)
        if (r.id == packId) return &r;
    return nullptr;
}

std::vector<CollectionData> Collection::GetCollectionData(int netaId) const {
    std::vector<CollectionData> out;
    for (const auto& r : dataArray)
        if (r.neta1 == netaId) out.push_back(r);
    return out;
}

std::map<int, CollectionData> Collection::GetDictionaryByOrder() const {
    std::map<int, CollectionData> out;
    for (const auto& r : dataArray) out.emplace(r.id, r);
    return out;
}

const ThemeData* Theme::FindById(int themeId) const {
    for (const auto& r : dataArray)
        if (r.id == themeId) return &r;
    return nullptr;
}

}  // namespace sushi
