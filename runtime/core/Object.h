#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Base of everything the runtime hands out by handle: game objects, components, assets.
// Each object owns a slot in a process-wide table so that Ref<T> can tell when it is gone.
class Object {
public:
    Object();
    Object(const Object& other);  // a copy is a new object with a new id
    Object& operator=(const Object& other);
    virtual ~Object();

    int GetInstanceID() const { return _instanceId; }
    const std::string& name() const { return _name; }
    void set_name(std::string n) { _name = std::move(n); }

    // True from the moment Destroy is called; the memory lives until the end of the frame.
    bool IsDestroyed() const { return _destroyed; }

    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const;

    // Objects of a type currently alive (not destroyed), in creation order of their slots.
    template <typename T>
    static std::vector<T*> FindAllOfType();

protected:
    friend class Engine;
    friend class GameObject;
    void MarkDestroyed() { _destroyed = true; }

private:
    std::string _name;
    int _instanceId = 0;
    uint32_t _slot = 0;
    bool _destroyed = false;
};

// The slot table behind Ref<T>.
class ObjectTable {
public:
    static uint32_t Acquire(Object* obj);
    static void Release(uint32_t slot);
    static Object* Lookup(uint32_t slot, uint32_t generation);
    static uint32_t GenerationOf(uint32_t slot);
    static size_t Capacity();
    // Hands free slots out from the lowest again; generations stay, so no old Ref comes back.
    static void ResetOrder();
    static Object* At(size_t slot);  // null when the slot is free
};

template <typename T>
std::vector<T*> Object::FindAllOfType() {
    std::vector<T*> out;
    for (size_t i = 0, n = ObjectTable::Capacity(); i < n; ++i) {
        if (auto* o = ObjectTable::At(i); o && !o->IsDestroyed()) {
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        }
    }
    return out;
}

}  // namespace rt
