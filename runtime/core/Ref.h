#pragma once
#include <cstdint>
#include <type_traits>

#include "runtime/core/Object.h"

namespace rt {

// A handle that may outlive its target: reads as null once the target is destroyed.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) {
        if (o) {
            _slot = o->Slot();
            _generation = o->Generation();
        }
    }
    Object* object() const {
        Object* o = ObjectTable::Lookup(_slot, _generation);
        return (o && !o->IsDestroyed()) ? o : nullptr;
    }
    // Pointer even while destroyed-but-not-freed (for the runtime's own teardown).
    Object* object_even_if_destroyed() const { return ObjectTable::Lookup(_slot, _generation); }
    bool empty() const { return _slot == 0; }
    void reset() { _slot = 0; _generation = 0; }
    void assign(const Object* o) {
        if (o) {
            _slot = o->Slot();
            _generation = o->Generation();
        } else {
            reset();
        }
    }
    bool same_target(const RefBase& o) const { return _slot == o._slot && _generation == o._generation; }

protected:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

template <typename T>
class Ref : public RefBase {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(static_cast<const Object*>(p)) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : RefBase(o) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return same_target(o); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Casting from a handle of a base type: null when the target is not a T.
    template <typename U>
    static Ref<T> From(const Ref<U>& o) { return Ref<T>(dynamic_cast<T*>(o.get())); }
};

}  // namespace rt
