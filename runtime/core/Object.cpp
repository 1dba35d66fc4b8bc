#include "runtime/core/Object.h"

namespace rt {
namespace {

struct Slot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a default Ref points there
    std::vector<uint32_t> free;
};

Table& T() {
    static Table t;
    return t;
}

int g_nextInstanceId = 1;

}  // namespace

uint32_t ObjectTable::Acquire(Object* obj) {
    auto& t = T();
    uint32_t s;
    if (!t.free.empty()) {
        // The slot freed last is taken first, so a newer object can sit before older ones in the
        // table.
        s = t.free.back();
        t.free.pop_back();
    } else {
        s = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[s].obj = obj;
    return s;
}

void ObjectTable::Release(uint32_t slot) {
    auto& t = T();
    if (slot == 0 || slot >= t.slots.size()) return;
    t.slots[slot].obj = nullptr;
    // A handle to slot 5, generation 1, no longer matches when the next object there has
    // generation 2.
    ++t.slots[slot].generation;
    t.free.push_back(slot);
}

Object* ObjectTable::Lookup(uint32_t slot, uint32_t generation) {
    auto& t = T();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.obj : nullptr;
}

uint32_t ObjectTable::GenerationOf(uint32_t slot) {
    auto& t = T();
    return slot < t.slots.size() ? t.slots[slot].generation : 0;
}

void ObjectTable::ResetOrder() {
    // Free slots are handed out lowest first, as a fresh table would: objects of the next world
    // are then found in the same order whatever the last one freed, and when.
    auto& t = T();
    t.free.clear();
    for (uint32_t s = static_cast<uint32_t>(t.slots.size()); s-- > 1;)
        if (!t.slots[s].obj) t.free.push_back(s);
    // Ids name objects ("..._<id>"); with nothing left alive they count from the start again.
    if (t.free.size() + 1 == t.slots.size()) g_nextInstanceId = 1;
}

// Counts slot 0 and free slots too, so it bounds a scan with At and is not the number of objects.
size_t ObjectTable::Capacity() { return T().slots.size(); }
Object* ObjectTable::At(size_t slot) { return slot < T().slots.size() ? T().slots[slot].obj : nullptr; }

Object::Object() : _instanceId(g_nextInstanceId++), _slot(ObjectTable::Acquire(this)) {}

Object::Object(const Object& other)
    : _name(other._name), _instanceId(g_nextInstanceId++), _slot(ObjectTable::Acquire(this)) {}

// Only the name is copied; id and slot stay, so existing handles still lead to this object.
Object& Object::operator=(const Object& other) {
    _name = other._name;
    return *this;
}

Object::~Object() { ObjectTable::Release(_slot); }

uint32_t Object::Generation() const { return ObjectTable::GenerationOf(_slot); }

}  // namespace rt
