#pragma once
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Returned by every StartListening; removes exactly that registration.
using ListenerId = uint64_t;

namespace detail {

// Who registered a listener: the target object and its member function. Targets that are
// runtime objects are also held by handle, so a destroyed one is recognised (and its listener
// dropped) even if its memory is reused.
struct ListenerKey {
    const void* target = nullptr;
    const std::type_info* methodType = nullptr;
    unsigned char method[16] = {};
    rt::RefBase ref;
    bool tracked = false;

    template <typename C, typename M>
    static ListenerKey Of(C* target, M method) {
        static_assert(sizeof(M) <= sizeof(ListenerKey::method), "member function pointer too large");
        ListenerKey k;
        k.target = static_cast<const void*>(target);
        k.methodType = &typeid(M);
        std::memcpy(k.method, &method, sizeof(M));
        if constexpr (std::is_base_of_v<rt::Object, C>) {
            k.ref.assign(target);
            k.tracked = true;
        }
        return k;
    }

    bool Same(const ListenerKey& o) const {
        if (target != o.target || !methodType || !o.methodType || *methodType != *o.methodType) return false;
        if (std::memcmp(method, o.method, sizeof(method)) != 0) return false;
        return tracked == o.tracked && (!tracked || ref.same_target(o.ref));
    }
};

// An ordered list of callbacks. A trigger goes over the list as it stood when it began: what is
// added during it waits for the next trigger, and what is removed during it is skipped. A
// listener whose runtime object is destroyed is never called and is dropped. A listener that
// throws is logged and the others still run.
template <typename... Args>
class EventListenerList {
public:
    ListenerId Add(ListenerKey key, std::function<void(Args...)> fn, ListenerId id) {
        _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(key), std::move(fn), false}));
        return id;
    }

    // Removes the latest registration with that key; false when there is none.
    bool Remove(const ListenerKey& key) {
        for (size_t i = _entries.size(); i-- > 0;)
            if (!_entries[i]->removed && _entries[i]->key.target && _entries[i]->key.Same(key)) {
                Drop(i);
                return true;
            }
        return false;
    }

    bool Remove(ListenerId id) {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (!_entries[i]->removed && _entries[i]->id == id) {
                Drop(i);
                return true;
            }
        return false;
    }

    void Raise(std::string_view eventName, Args... args) {
        const size_t count = _entries.size();
        ++_raising;
        for (size_t i = 0; i < count && i < _entries.size(); ++i) {
            Entry& e = *_entries[i];
            if (e.removed) continue;
            if (e.key.tracked && !e.key.ref.object()) {
                e.removed = true;
                _holes = true;
                continue;
            }
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                rt::Log::Error("EventManager: a listener of {} failed: {}", eventName, ex.what());
            } catch (...) {
                rt::Log::Error("EventManager: a listener of {} failed", eventName);
            }
        }
        if (--_raising == 0 && _holes) Compact();
    }

    // Listeners still registered (destroyed targets not yet dropped count).
    size_t size() const {
        size_t n = 0;
        for (auto& e : _entries) n += e->removed ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        ListenerId id;
        ListenerKey key;
        std::function<void(Args...)> fn;
        bool removed;
    };

    void Drop(size_t i) {
        if (_raising > 0) {
            // The entry may be the one running: free it once the trigger is over.
            _entries[i]->removed = true;
            _holes = true;
        } else {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void Compact() {
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        _holes = false;
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    int _raising = 0;
    bool _holes = false;
};

}  // namespace detail
}  // namespace sushi
