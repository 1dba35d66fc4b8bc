/*
 * Answers look-ups on the master tables by scanning the rows or going through a lazily built
 * index. Neta and Pack share the index path: RowsByKey asks a RowIndex for row positions and
 * copies those rows out, so the const methods may still rebuild a mutable index. Results that are
 * pointers or references point into dataArray and last only while its rows stay put; lists and
 * maps are copies.
 */
#include "game/data/MasterTables.h"

#include <string>

namespace sushi {
namespace {

// Rows grouped by one of their keys, in table order.
template <typename Row, typename Key>
std::vector<Row> RowsByKey(const std::vector<Row>& rows, RowIndex& index, Key key, int wanted) {
    std::vector<Row> out;
    // Find returns null for a key no row carries, which leaves the list empty. The positions
    // belong to the index and are used up here, before another look-up can rebuild it.
    if (const auto* found = index.Find(rows, key, wanted))
        for (size_t i : *found) out.push_back(rows[i]);
    return out;
}

}  // namespace

// The first row with the id wins, and a miss gives null.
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
    const auto* found = _byId.Find(dataArray, [](const NetaData& r) { return r.id; }, id);
    if (!found) throw KeyNotFoundException("no topping with id " + std::to_string(id));
    // Positions are stored in ascending order and a found list is never empty, so with id 1004 at
    // rows 2 and 7, back() picks row 7.
    return dataArray[found->back()];  // a later row with the same id wins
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
            // Only the key matters: an entry {1001, 0} excludes 1001 although its value is 0. A
            // null map excludes nothing.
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
    // Only neta1 is compared; a topping found in neta2 or neta3 alone gives no match.
    for (const auto& r : dataArray)
        if (r.neta1 == netaId) out.push_back(r);
    return out;
}

std::map<int, CollectionData> Collection::GetDictionaryByOrder() const {
    std::map<int, CollectionData> out;
    // emplace keeps the first row of a repeated id, unlike Neta::FindById, and the map runs by
    // ascending id, not in table order.
    for (const auto& r : dataArray) out.emplace(r.id, r);
    return out;
}

const ThemeData* Theme::FindById(int themeId) const {
    for (const auto& r : dataArray)
        if (r.id == themeId) return &r;
    return nullptr;
}

}  // namespace sushi
