/*
 * Parses JSON text with simdjson in two forms. ReadJson copies the result into an nlohmann tree
 * through Convert, while JsonDocument::Parse keeps simdjson's own document and exposes its root.
 * Both sort errors through FaultOf and, on failure, change only `why`.
 */
#include "runtime/scenefile/JsonRead.h"

#include "runtime/scenefile/JsonValue.h"

#include <simdjson.h>

namespace rt::scenefile {
namespace {

using nlohmann::json;
namespace dom = simdjson::dom;

// Copies a value and all below it by recursion. The unchecked getters rely on the case having
// settled the type.
json Convert(dom::element e) {
    switch (e.type()) {
        case dom::element_type::OBJECT: {
            json o = json::object();
            auto& m = o.get_ref<json::object_t&>();
            dom::object fields = e.get_object().value_unsafe();
            // Assigning over an earlier entry makes the last of repeated keys win: {"a":1,"a":2}
            // gives 2.
            for (dom::key_value_pair f : fields) m.insert_or_assign(std::string(f.key), Convert(f.value));
            return o;
        }
        case dom::element_type::ARRAY: {
            json a = json::array();
            auto& v = a.get_ref<json::array_t&>();
            dom::array items = e.get_array().value_unsafe();
            v.reserve(items.size());
            for (dom::element item : items) v.push_back(Convert(item));
            return a;
        }
        case dom::element_type::INT64: {
            // Whole numbers that are not negative read as unsigned, as nlohmann's parser reads them.
            const int64_t n = e.get_int64().value_unsafe();
            return n >= 0 ? json(static_cast<uint64_t>(n)) : json(n);
        }
        case dom::element_type::UINT64: return e.get_uint64().value_unsafe();
        case dom::element_type::DOUBLE: return e.get_double().value_unsafe();
        case dom::element_type::STRING: return std::string(e.get_string().value_unsafe());
        case dom::element_type::BOOL: return e.get_bool().value_unsafe();
        case dom::element_type::NULL_VALUE: break;
    }
    return nullptr;
}

}  // namespace

namespace {
// Number errors count as Unreadable; all the rest, the parser's own limits included, as Malformed.
JsonFault FaultOf(simdjson::error_code err, std::string& why) {
    why = simdjson::error_message(err);
    return err == simdjson::NUMBER_ERROR || err == simdjson::NUMBER_OUT_OF_RANGE ? JsonFault::Unreadable
                                                                                  : JsonFault::Malformed;
}
}  // namespace

JsonFault JsonDocument::Parse(std::string_view text, std::string& why) {
    thread_local dom::parser parser;  // keeps its buffers for the next file
    // Parsed into a document of its own, so the next use of the shared parser does not overwrite
    // it.
    auto doc = std::make_unique<dom::document>();
    dom::element root;
    if (const simdjson::error_code err = parser.parse_into_document(*doc, text.data(), text.size()).get(root))
        return FaultOf(err, why);
    // Reached only on success, so a failed parse keeps the previous document. Replacing it ends
    // the life of values taken from it.
    _doc = std::move(doc);
    _root = JsonValue(root);
    return JsonFault::None;
}

JsonFault ReadJson(std::string_view text, json& out, std::string& why) {
    thread_local dom::parser parser;  // keeps its buffers for the next file
    dom::element root;
    // The result lives in the parser and lasts until its next parse, hence the full copy below.
    const simdjson::error_code err = parser.parse(text.data(), text.size()).get(root);
    if (err) return FaultOf(err, why);
    out = Convert(root);
    return JsonFault::None;
}

}  // namespace rt::scenefile
