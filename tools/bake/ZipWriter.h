#pragma once
#include <map>
#include <string>

namespace bake {

// A zip of the given entries, the same bytes for the same entries: sorted names, one fixed
// timestamp and fixed attributes. Empty with `error` set when libzip fails.
std::string WriteZip(const std::map<std::string, std::string>& entries, std::string* error);

}  // namespace bake
