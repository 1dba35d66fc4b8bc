#pragma once
#include <any>
#include <concepts>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace sushi {

// The object channel's payload: any value, tagged with its type. Listeners read it with As<T>(),
// which is null when the payload is not a T, so a wrong guess is never an unchecked cast.
class EventObject {
public:
    EventObject() = default;
    template <typename T>
    requires(!std::same_as<std::decay_t<T>, EventObject>) EventObject(T&& value) : _value(std::forward<T>(value)) {}

    template <typename T>
    const T* As() const {
        return std::any_cast<T>(&_value);
    }
    bool has_value() const { return _value.has_value(); }
    const std::type_info& type() const { return _value.type(); }

private:
    std::any _value;
};

}  // namespace sushi
