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
    virtual void VisitList(const char*, ListAccess&) {}
};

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

template <typename M>
void VisitValue(FieldVisitor& v, const char* name, M& m) {
    if constexpr (std::is_enum_v<M>) {
        static_assert(sizeof(M) == sizeof(int), "serialized enums are int-sized");
        int value = static_cast<int>(m);
        v.VisitEnum(name, value, EnumTraits<M>::Info());
        m = static_cast<M>(value);
    } else if constexpr (IsRef<M>::value) {
        v.VisitRef(name, m, typeid(typename M::element_type));
    } else if constexpr (IsVector<M>::value) {
        VectorAccess<typename M::value_type> access(m);
        v.VisitList(name, access);
    } else {
        v.Visit(name, m);
    }
}

}  // namespace detail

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
