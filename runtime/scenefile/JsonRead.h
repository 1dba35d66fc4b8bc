#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rt::scenefile {

// Why a text is not a document: not JSON at all, or JSON with a value out of reach (a number
// beyond double or 64-bit range).
enum class JsonFault { None, Malformed, Unreadable };

// Reads a JSON text into a document with simdjson's parser, many times faster than building it
// through nlohmann's own; the document is the same (a repeated key keeps its last value).
JsonFault ReadJson(std::string_view text, nlohmann::json& out, std::string& why);

}  // namespace rt::scenefile
