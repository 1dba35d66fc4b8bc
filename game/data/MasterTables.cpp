/*
 * Answers lookups over the rows of the master tables. Single-row lookups in the character, pack
 * and theme tables scan from the top, so the first match wins, and give a pointer into the table,
 * or null on a miss; the topping table uses a map built on demand and throws instead. Lookups by
 * pack or kitchen share a grouping helper that returns copied rows. The indexes hold row
 * positions, so the rows must stay as they are once a first lookup has built one.
 */
#include "game/data/MasterTables.h"

#include <string>

namespace sushi {
namespace {

// Rows grouped by one of their keys, in table order; built once, on first use.
template <typename Row, typename Key>
std::vector<Row> RowsByKey(const std::vector<Row>& rows, std::optional<std::map<int, std::vector<size_t>>>& index,
                           Key key, int wanted) {
    // A set optional means "built", not "has rows": an empty table still gets an index and isn't
    // scanned again.
    if (!index) {
        index.emplace();
        for (size_t i = 0; i < rows.size(); ++i) (*index)[key(rows[i])].push_back(i);
    }
    std::vector<Row> out;
    // Uses find, since operator[] would add an empty group to the shared index for each unknown
    // key.
    auto it = index->find(wanted);
    if (it == index->end()) return out;
    for (size_t i : it->second) out.push_back(rows[i]);
    return out;
}

}  // namespace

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
    return RowsByKey(dataArray, _byPack, [](const NetaData& r) { return r.packid; }, packId);
}

std::vector<NetaData> Neta::FindOrderNetaByPackIds(const std::vector<int>& sushiPacks,
                                                   const std::map<int, int>* netaExcluded) const {
    std::vector<NetaData> out;
    // A pack listed twice contributes its rows twice.
    for (int pack : sushiPacks)
        for (const auto& row : FindByPackId(pack)) {
            if (row.orderprice == 0) continue;
            // Only the map's keys matter, the values are not read; a null map excludes nothing.
            if (netaExcluded && netaExcluded->count(row.id)) continue;
            out.push_back(row);
        }
    return out;
}

std::vector<PackData> Pack::FindByKitchenId(int kitchenId) const {
    return RowsByKey(dataArray, _byKitchen, [](const PackData& r) { return r.kitchenid; }, kitchenId);
}

std::vector<PackData> Pack::FindByKitchenId(int kitchenId, int subKitchenId) const {
    std::vector<PackData> rows = FindByKitchenId(kitchenId);
    if (subKitchenId <= 0) return rows;
    std::erase_if(rows, [subKitchenId](const PackData& r) { return r.subkitchenid != subKitchenId; });
    return rows;
}

const PackData* Pack::FindById(int packId) const {
    for (const auto& r : dataArray)
        if (r.id == packId) return &r;
    return nullptr;
}

std::vector<CollectionData> Collection::GetCollectionData(int netaId) const {
    std::vector<CollectionData> out;
    // Compares the first topping only: a row with neta1 1002 and neta2 1003 is found by 1002, not
    // by 1003.
    for (const auto& r : dataArray)
        if (r.neta1 == netaId) out.push_back(r);
    return out;
}

std::map<int, CollectionData> Collection::GetDictionaryByOrder() const {
    std::map<int, CollectionData> out;
    // The key is the row's id, so iteration runs by ascending id; emplace keeps the first row of a
    // repeated id.
    for (const auto& r : dataArray) out.emplace(r.id, r);
    return out;
}

const ThemeData* Theme::FindById(int themeId) const {
    for (const auto& r : dataArray)
        if (r.id == themeId) return &r;
    return nullptr;
}

}  // namespace sushi
