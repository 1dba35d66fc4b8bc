#pragma once
#include <algorithm>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Ref.h"

namespace rt {

// The live (active and enabled) components of one type, kept as they go live and stop, so a
// per-frame system reads them without searching every object. One per engine and type.
template <typename T>
class LiveRegistry : public EngineService {
public:
    // Called from the component's OnLiveChanged.
    static void Set(T* component, bool live) {
        if (!Engine::HasCurrent()) return;
        auto& list = Engine::Current().Service<LiveRegistry<T>>()._items;
        RefBase who(component);
        std::erase_if(list, [&](const Ref<T>& r) { return r.same_target(who) || !r; });
        if (live) list.emplace_back(component);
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

private:
    std::vector<Ref<T>> _items;
};

}  // namespace rt
