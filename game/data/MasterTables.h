#pragma once
#include <map>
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

// Row positions by one key, built on first use. It belongs to one state of the rows: it notes
// how many rows it was built from and every look-up checks the rows it names still carry the
// key, so rows that were dropped or replaced since rebuild it instead of naming a stale row.
class RowIndex {
public:
    template <typename Row, typename Key>
    const std::vector<size_t>* Find(const std::vector<Row>& rows, Key key, int wanted) {
        if (!Fresh(rows, key, wanted)) Build(rows, key);
        auto it = _rows.find(wanted);
        return it == _rows.end() ? nullptr : &it->second;
    }
    void Drop() { _built = false; }

private:
    template <typename Row, typename Key>
    bool Fresh(const std::vector<Row>& rows, Key key, int wanted) const {
        if (!_built || _count != rows.size()) return false;
        auto it = _rows.find(wanted);
        if (it == _rows.end()) return true;
        for (size_t i : it->second)
            if (i >= rows.size() || key(rows[i]) != wanted) return false;
        return true;
    }
    template <typename Row, typename Key>
    void Build(const std::vector<Row>& rows, Key key) {
        _rows.clear();
        for (size_t i = 0; i < rows.size(); ++i) _rows[key(rows[i])].push_back(i);
        _count = rows.size();
        _built = true;
    }

    std::map<int, std::vector<size_t>> _rows;
    size_t _count = 0;
    bool _built = false;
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
    // Called after the rows were edited in place: the look-up indexes are built again.
    void RowsChanged() const {
        _byId.Drop();
        _byPack.Drop();
    }

private:
    mutable RowIndex _byId;
    mutable RowIndex _byPack;
};

class Pack : public MasterTable<PackData> {
public:
    // The rows of a kitchen in table order, a fresh list; empty when it has none.
    std::vector<PackData> FindByKitchenId(int kitchenId) const;
    // The same, narrowed to one sub-menu (maki: 1 fillings, 2 decorations); 0 or less: every row.
    std::vector<PackData> FindByKitchenId(int kitchenId, int subKitchenId) const;
    const PackData* FindById(int packId) const;
    void RowsChanged() const { _byKitchen.Drop(); }

private:
    mutable RowIndex _byKitchen;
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
