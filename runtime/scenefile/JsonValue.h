#pragma once
#include <simdjson.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/scenefile/JsonRead.h"

namespace rt::scenefile {

// One value of a parsed document, read where the parser left it (no document of our own is
// built from it). A repeated key reads as its last value, as a document built key by key would.
class JsonValue {
public:
    JsonValue() = default;
    explicit JsonValue(simdjson::dom::element e) : _e(e) {}

    simdjson::dom::element_type type() const { return _e.type(); }
    bool is_null() const { return type() == simdjson::dom::element_type::NULL_VALUE; }
    bool is_boolean() const { return type() == simdjson::dom::element_type::BOOL; }
    bool is_string() const { return type() == simdjson::dom::element_type::STRING; }
    bool is_array() const { return type() == simdjson::dom::element_type::ARRAY; }
    bool is_object() const { return type() == simdjson::dom::element_type::OBJECT; }
    bool is_number_float() const { return type() == simdjson::dom::element_type::DOUBLE; }
    bool is_number_integer() const {
        return type() == simdjson::dom::element_type::INT64 || type() == simdjson::dom::element_type::UINT64;
    }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    // A whole number that is not negative.
    bool is_number_unsigned() const {
        return type() == simdjson::dom::element_type::UINT64 ||
               (type() == simdjson::dom::element_type::INT64 && _e.get_int64().value_unsafe() >= 0);
    }

    bool get_bool() const { return _e.get_bool().value_unsafe(); }
    std::string_view get_string() const { return _e.get_string().value_unsafe(); }
    int64_t get_int64() const {
        return type() == simdjson::dom::element_type::UINT64 ? static_cast<int64_t>(_e.get_uint64().value_unsafe())
                                                             : _e.get_int64().value_unsafe();
    }
    uint64_t get_uint64() const {
        return type() == simdjson::dom::element_type::INT64 ? static_cast<uint64_t>(_e.get_int64().value_unsafe())
                                                            : _e.get_uint64().value_unsafe();
    }
    double get_double() const {
        switch (type()) {
            case simdjson::dom::element_type::INT64: return static_cast<double>(_e.get_int64().value_unsafe());
            case simdjson::dom::element_type::UINT64: return static_cast<double>(_e.get_uint64().value_unsafe());
            default: return _e.get_double().value_unsafe();
        }
    }

    // Items of a list, or members of an object.
    size_t size() const {
        if (is_array()) return _e.get_array().value_unsafe().size();
        if (is_object()) return _e.get_object().value_unsafe().size();
        return 0;
    }

    // The member `key` of an object (its last, if repeated).
    std::optional<JsonValue> find(std::string_view key) const {
        std::optional<JsonValue> found;
        if (!is_object()) return found;
        const simdjson::dom::object o = _e.get_object().value_unsafe();  // a copy: the result is a temporary
        for (simdjson::dom::key_value_pair m : o)
            if (m.key == key) found = JsonValue(m.value);
        return found;
    }
    bool contains(std::string_view key) const { return find(key).has_value(); }

    // f(key, value) for each member, in the file's order; a repeated key only at its last.
    template <typename F>
    void ForEachMember(F&& f) const {
        if (!is_object()) return;
        const simdjson::dom::object o = _e.get_object().value_unsafe();
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool later = false;
            auto next = it;
            for (++next; next != o.end() && !later; ++next) later = next.key() == it.key();
            if (!later) f(it.key(), JsonValue(it.value()));
        }
    }

    // f(index, value) for each item of a list.
    template <typename F>
    void ForEachItem(F&& f) const {
        if (!is_array()) return;
        size_t i = 0;
        const simdjson::dom::array a = _e.get_array().value_unsafe();
        for (simdjson::dom::element e : a) f(i++, JsonValue(e));
    }

private:
    simdjson::dom::element _e;
};

// A parsed text that owns its values; a JsonValue of it lives as long as the document.
class JsonDocument {
public:
    JsonFault Parse(std::string_view text, std::string& why);
    JsonValue root() const { return _root; }
    bool empty() const { return !_doc; }

private:
    std::unique_ptr<simdjson::dom::document> _doc;  // on the heap: values point at it
    JsonValue _root;
};

}  // namespace rt::scenefile
