#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/core/Fields.h"

namespace rt {

class Component;

// What the runtime knows of one component class: its name, how to make one, its serialized fields.
struct ComponentType {
    std::string name;
    const std::type_info* info = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty when not default-constructible
    std::vector<FieldInfo> fields;
    // A small number of its own, for look-ups by class (GetComponent's casts).
    int slot = -1;

    const FieldInfo* FindField(std::string_view n) const;
    void VisitFields(Component* c, FieldVisitor& v) const;
};

std::string DemangledName(const std::type_info& info);
int NextComponentTypeSlot();

template <typename T>
const ComponentType& TypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.info = &typeid(T);
        t.name = DemangledName(typeid(T));
        t.slot = NextComponentTypeSlot();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (requires(Fields<T>& f) { T::Describe(f); }) {
            Fields<T> f(t.fields);
            T::Describe(f);
        }
        return t;
    }();
    return type;
}

// Component classes by name, for scene and template files.
class ComponentRegistry {
public:
    static bool Register(const ComponentType& type, std::string_view name);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& info);
    static std::vector<const ComponentType*> All();
    // The registered name of a type, or its C++ name when unregistered.
    static std::string NameOf(const ComponentType& type);
};

#define RT_CAT_(a, b) a##b
#define RT_CAT(a, b) RT_CAT_(a, b)
// Registers a component class under its unqualified name, once, beside the class.
#define RT_REGISTER_COMPONENT(T) \
    static const bool RT_CAT(_rt_registered_, __LINE__) = ::rt::ComponentRegistry::Register(::rt::TypeOf<T>(), #T)

}  // namespace rt
