#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

// A list of callbacks with removal by id. Callbacks may add or remove others while it is being
// raised: the raise goes over the list as it stood, skipping entries removed since.
template <typename... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    int Add(Fn fn) {
        int id = _next++;
        _entries.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void Remove(int id) {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].id == id) {
                *_entries[i].fn = nullptr;
                _entries.erase(_entries.begin() + static_cast<long>(i));
                return;
            }
    }
    void Clear() {
        for (auto& e : _entries) *e.fn = nullptr;
        _entries.clear();
    }
    void Raise(Args... args) const {
        auto snapshot = _entries;
        for (auto& e : snapshot)
            if (*e.fn) (*e.fn)(args...);
    }
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        int id;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> _entries;
    int _next = 1;
};

}  // namespace rt
