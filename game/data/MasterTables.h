#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sushi {

// A lookup that can miss: callers catch it, log it and go on with a neutral value.
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

struct CharacterData {
    int id = 0;
    std::string name;
    float hot = 0;
    float smell = 0;
};

struct NetaData {
    int id = 0;
    int packid = 0;
    std::string name;
    int baseprice = 0;
    int orderprice = 0;
    int hotamount = 0;
    int smell = 0;
    int surprise = 0;
    int surpriseamount = 0;
    int faintamount = 0;
};

struct PackData {
    int id = 0;
    int kitchenid = 0;
    int subkitchenid = 0;
    std::string name;
    std::string stage;
    int price = 0;
    int base_coin = 0;
    int order = 0;
};

struct CollectionData {
    int id = 0;
    int neta1 = 0;
    int neta2 = 0;
    int neta3 = 0;
};

struct ThemeData {
    int id = 0;
    std::string name;
    int price = 0;
};

// The fields every table shares: where it was authored, and its rows in authored order.
template <typename Row>
struct MasterTable {
    std::string SheetName;
    std::string WorksheetName;
    std::vector<Row> dataArray;
};

class Character : public MasterTable<CharacterData> {
public:
    const CharacterData* FindById(int characterId) const;
    const CharacterData* FindByName(const std::string& name) const;
};

class Neta : public MasterTable<NetaData> {
public:
    // Throws KeyNotFoundException for an unknown id; a later row with the same id wins.
    const NetaData& FindById(int id) const;
    // The rows of a pack in table order, a fresh list each call; empty for a pack without rows.
    std::vector<NetaData> FindByPackId(int packId) const;
    // Order-able rows (orderprice > 0) of the packs, pack by pack, leaving out the excluded ids.
    std::vector<NetaData> FindOrderNetaByPackIds(const std::vector<int>& sushiPacks,
                                                 const std::map<int, int>* netaExcluded) const;

private:
    mutable std::optional<std::map<int, size_t>> _byId;
    mutable std::optional<std::map<int, std::vector<size_t>>> _byPack;
};

class Pack : public MasterTable<PackData> {
public:
    // The rows of a kitchen in table order, a fresh list; empty when it has none.
    std::vector<PackData> FindByKitchenId(int kitchenId) const;
    // The same, narrowed to one sub-menu (maki: 1 fillings, 2 decorations); 0 or less: every row.
    std::vector<PackData> FindByKitchenId(int kitchenId, int subKitchenId) const;
    const PackData* FindById(int packId) const;

private:
    mutable std::optional<std::map<int, std::vector<size_t>>> _byKitchen;
};

class Collection : public MasterTable<CollectionData> {
public:
    std::vector<CollectionData> GetCollectionData(int netaId) const;
    std::map<int, CollectionData> GetDictionaryByOrder() const;
};

class Theme : public MasterTable<ThemeData> {
public:
    const ThemeData* FindById(int themeId) const;
    // The table's own rows, read-only.
    const std::vector<ThemeData>& ListTheme() const { return dataArray; }
};

}  // namespace sushi
