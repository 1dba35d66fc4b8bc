/*
 * Looks up what is known of component classes: enum names, fields, and types by registered name.
 * The registry keeps pointers to ComponentType objects, not copies, so a registered type has to
 * outlive it; TypeOf's statics serve that. Register writes a map in each direction, which the
 * look-ups read.
 */
#include "runtime/core/ComponentType.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <map>

#include "runtime/core/Log.h"

namespace rt {

// The first entry wins when two names share a value. The pointer is into that entry's own string.
const char* EnumInfo::NameOf(int v) const {
    for (auto& [n, value] : values)
        if (value == v) return n.c_str();
    return nullptr;
}

bool EnumInfo::ValueOf(const std::string& name, int& out) const {
    for (auto& [n, value] : values)
        if (n == name) {
            out = value;
            return true;
        }
    return false;
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

void ComponentType::VisitFields(Component* c, FieldVisitor& v) const {
    for (auto& f : fields) f.visit(c, v);
}

int NextComponentTypeSlot() {
    static std::atomic<int> next{0};
    // Atomic, so two types first used on different threads still get different slots.
    return next++;
}

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : info.name();
    // __cxa_demangle allocates its result with malloc; freeing null after a failure does nothing.
    std::free(d);
    return out;
}

namespace {
struct Registry {
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::map<const ComponentType*, std::string> names;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

bool ComponentRegistry::Register(const ComponentType& type, std::string_view name) {
    auto& r = R();
    std::string key(name);
    auto it = r.byName.find(key);
    // Registering the same type again is accepted. Under a second name, both names find it and
    // NameOf gives the later one.
    if (it != r.byName.end() && it->second != &type) {
        Log::Error("ComponentRegistry: two component classes named {}", key);
        return false;
    }
    r.byName[key] = &type;
    r.names[&type] = key;
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& info) {
    for (auto& [n, t] : R().byName)
        if (*t->info == info) return t;
    return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    // Comes out in name order; a type registered under two names appears twice.
    for (auto& [n, t] : R().byName) out.push_back(t);
    return out;
}

std::string ComponentRegistry::NameOf(const ComponentType& type) {
    auto& r = R();
    auto it = r.names.find(&type);
    return it == r.names.end() ? type.name : it->second;
}

}  // namespace rt
