#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {

class Component;
class GameObject;

// Names of an enumeration's values, for files that write enums by name.
struct EnumInfo {
    std::vector<std::pair<std::string, int>> values;
    const char* NameOf(int v) const;
    bool ValueOf(const std::string& name, int& out) const;
};

template <typename E>
struct EnumTraits {
    static const EnumInfo& Info() {
        static const EnumInfo empty;
        return empty;
    }
};

// Declares the value names of an enumeration: RT_ENUM_NAMES(KitchenType, {{"Nigiri", 1}, ...});
#define RT_ENUM_NAMES(E, ...)                                        \
    template <>                                                      \
    struct rt::EnumTraits<E> {                                       \
        static const ::rt::EnumInfo& Info() {                        \
            static const ::rt::EnumInfo info{__VA_ARGS__};           \
            return info;                                             \
        }                                                            \
    }

class FieldVisitor;

// What a reference field may point at, with a check that a given object is one.
struct RefTarget {
    enum class Kind { Asset, GameObject, Component };
    const std::type_info& type;
    Kind kind;
    bool (*accepts)(const Object*);
};

template <typename T>
const RefTarget& RefTargetOf() {
    static constexpr RefTarget::Kind kind = std::is_same_v<T, GameObject>     ? RefTarget::Kind::GameObject
                                            : std::is_base_of_v<Component, T> ? RefTarget::Kind::Component
                                                                              : RefTarget::Kind::Asset;
    static const RefTarget target{typeid(T), kind,
                                  [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }};
    return target;
}

// A nested struct field seen without its type: walks its own fields.
class StructAccess {
public:
    virtual ~StructAccess() = default;
    virtual void VisitFields(FieldVisitor& v) = 0;
};

// A list field seen without its element type.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

// Walks the serialized fields of a component. Each overload sees one field kind.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char*, bool&) {}
    virtual void Visit(const char*, int&) {}
    virtual void Visit(const char*, int64_t&) {}
    virtual void Visit(const char*, float&) {}
    virtual void Visit(const char*, double&) {}
    virtual void Visit(const char*, std::string&) {}
    virtual void Visit(const char*, Vec2&) {}
    virtual void Visit(const char*, Vec3&) {}
    virtual void Visit(const char*, Vec4&) {}
    virtual void Visit(const char*, Quat&) {}
    virtual void Visit(const char*, Color&) {}
    virtual void VisitEnum(const char*, int& value, const EnumInfo&) { (void)value; }
    // `target` is the referenced type (GameObject, a component type or an asset type).
    virtual void VisitRef(const char*, RefBase&, const std::type_info& target) { (void)target; }
    // The same, with a check of the target's type; by default it forwards to VisitRef.
    virtual void VisitRefTo(const char* name, RefBase& ref, const RefTarget& target) {
        VisitRef(name, ref, target.type);
    }
    virtual void VisitList(const char*, ListAccess&) {}
    // A struct that lists its own fields (static Describe(StructFields<S>&)); by default its
    // fields are walked as if they were the component's.
    virtual void VisitStruct(const char*, StructAccess& s) { s.VisitFields(*this); }
};

template <typename S>
class StructFields;

// A plain struct that serializes its members: static void Describe(rt::StructFields<S>& f).
template <typename S>
concept DescribedStruct = requires(StructFields<S>& f) { S::Describe(f); };

namespace detail {

template <typename M>
void VisitValue(FieldVisitor& v, const char* name, M& m);

template <typename E>
class VectorAccess : public ListAccess {
public:
    explicit VectorAccess(std::vector<E>& v) : _v(v) {}
    size_t Size() const override { return _v.size(); }
    void Resize(size_t n) override { _v.resize(n); }
    void VisitElement(size_t i, FieldVisitor& v) override { VisitValue(v, "", _v[i]); }

private:
    std::vector<E>& _v;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {};

template <typename T>
struct IsRef : std::false_type {};
template <typename E>
struct IsRef<Ref<E>> : std::true_type {};

template <typename S>
class StructAccessOf : public StructAccess {
public:
    explicit StructAccessOf(S& s) : _s(s) {}
    void VisitFields(FieldVisitor& v) override;

private:
    S& _s;
};

template <typename M>
void VisitValue(FieldVisitor& v, const char* name, M& m) {
    if constexpr (std::is_enum_v<M>) {
        static_assert(sizeof(M) == sizeof(int), "serialized enums are int-sized");
        int value = static_cast<int>(m);
        v.VisitEnum(name, value, EnumTraits<M>::Info());
        m = static_cast<M>(value);
    } else if constexpr (IsRef<M>::value) {
        v.VisitRefTo(name, m, RefTargetOf<typename M::element_type>());
    } else if constexpr (IsVector<M>::value) {
        VectorAccess<typename M::value_type> access(m);
        v.VisitList(name, access);
    } else if constexpr (DescribedStruct<M>) {
        StructAccessOf<M> access(m);
        v.VisitStruct(name, access);
    } else {
        v.Visit(name, m);
    }
}

}  // namespace detail

// What a struct's Describe() fills: walks its members with the visitor at hand.
template <typename S>
class StructFields {
public:
    StructFields(S& s, FieldVisitor& v) : _s(s), _v(v) {}

    template <typename M, typename C>
    StructFields& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, S>, "field of another struct");
        detail::VisitValue(_v, name, _s.*member);
        return *this;
    }

private:
    S& _s;
    FieldVisitor& _v;
};

template <typename S>
void detail::StructAccessOf<S>::VisitFields(FieldVisitor& v) {
    StructFields<S> f(_s, v);
    S::Describe(f);
}

struct FieldInfo {
    std::string name;
    std::function<void(Component*, FieldVisitor&)> visit;
    std::function<void(Component* dst, const Component* src)> copy;
};

// What a component's Describe() fills: its serialized fields, by name.
template <typename T>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : _out(out) {}

    template <typename M, typename C>
    Fields& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        _out.push_back(FieldInfo{
            name,
            [member, name](Component* c, FieldVisitor& v) {
                detail::VisitValue(v, name, static_cast<T*>(c)->*member);
            },
            [member](Component* dst, const Component* src) {
                static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
            }});
        return *this;
    }

    // Lets a derived class list its base's fields: Base::Describe(f.template As<Base>()).
    template <typename B>
    Fields<B> As() {
        static_assert(std::is_base_of_v<B, T>);
        return Fields<B>(_out);
    }

private:
    std::vector<FieldInfo>& _out;
};

}  // namespace rt
