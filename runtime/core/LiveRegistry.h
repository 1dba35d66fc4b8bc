#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Ref.h"

namespace rt {

// The live (active and enabled) components of one type, kept as they go live and stop, so a
// per-frame system reads them without searching every object. One per engine and type.
// Going live or stopping is O(1): a component's place is kept by its handle, and a stopped
// one leaves a hole that is swept out once holes are half the list.
template <typename T>
class LiveRegistry : public EngineService {
public:
    // Called from the component's OnLiveChanged.
    static void Set(T* component, bool live) {
        if (!Engine::HasCurrent()) return;
        Engine::Current().Service<LiveRegistry<T>>().Change(component, live);
    }
    // In the order they went live.
    static std::vector<T*> All() {
        std::vector<T*> out;
        if (!Engine::HasCurrent()) return out;
        auto& list = Engine::Current().Service<LiveRegistry<T>>()._items;
        out.reserve(list.size());
        for (auto& r : list)
            if (T* t = r.get(); t && t->isActiveAndEnabled()) out.push_back(t);
        return out;
    }
    // Entries held, holes included (for tests and figures).
    size_t capacityInUse() const { return _items.size(); }

private:
    static uint64_t Key(const T* c) { return (uint64_t{c->Slot()} << 32) | c->Generation(); }

    void Change(T* component, bool live) {
        const uint64_t key = Key(component);
        if (auto it = _index.find(key); it != _index.end()) {
            _items[it->second].reset();  // a hole: going live again moves it to the end
            _index.erase(it);
        }
        if (live) {
            _index.emplace(key, _items.size());
            _items.emplace_back(component);
        }
        const size_t holes = _items.size() - _index.size();
        if (holes > 32 && holes * 2 > _items.size()) Sweep();
    }

    // Drops holes and components destroyed without stopping, keeping the order.
    void Sweep() {
        size_t kept = 0;
        _index.clear();
        for (auto& r : _items) {
            T* t = r.get();
            if (!t) continue;
            _index.emplace(Key(t), kept);
            _items[kept++] = r;
        }
        _items.resize(kept);
    }

    std::vector<Ref<T>> _items;
    std::unordered_map<uint64_t, size_t> _index;  // handle → place in _items
};

}  // namespace rt
