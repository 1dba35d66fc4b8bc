#pragma once
#include <initializer_list>
#include <map>
#include <memory>

namespace sushi {

// A read-only view on a topping counter (topping or decoration id → pieces). It reads what the
// counter holds now, not what it held when the view was taken, and it keeps the counter alive,
// so a plate's view never dangles. A view made from a plain map holds its own copy.
class NetaCounterView {
public:
    using Map = std::map<int, int>;

    NetaCounterView() : _map(Empty()) {}
    explicit NetaCounterView(std::shared_ptr<const Map> counter) : _map(counter ? std::move(counter) : Empty()) {}
    NetaCounterView(Map own) : _map(std::make_shared<const Map>(std::move(own))) {}  // NOLINT: a record by value
    NetaCounterView(std::initializer_list<Map::value_type> own) : NetaCounterView(Map(own)) {}

    const Map& map() const { return *_map; }
    operator const Map&() const { return *_map; }  // NOLINT: reads as the map it shows

    Map::const_iterator begin() const { return _map->begin(); }
    Map::const_iterator end() const { return _map->end(); }
    Map::const_reverse_iterator rbegin() const { return _map->rbegin(); }
    Map::const_reverse_iterator rend() const { return _map->rend(); }
    size_t size() const { return _map->size(); }
    bool empty() const { return _map->empty(); }
    size_t count(int id) const { return _map->count(id); }
    Map::const_iterator find(int id) const { return _map->find(id); }
    // 0 for an id never counted.
    int CountOf(int id) const {
        auto it = _map->find(id);
        return it == _map->end() ? 0 : it->second;
    }
    // True when both views read the same counter.
    bool SameCounter(const NetaCounterView& other) const { return _map == other._map; }

private:
    static std::shared_ptr<const Map> Empty() {
        static const auto empty = std::make_shared<const Map>();
        return empty;
    }
    std::shared_ptr<const Map> _map;
};

}  // namespace sushi
