#pragma once
#include <any>
#include <map>
#include <string>

namespace sushi {

// The string-keyed values a scene request hands to its destination ("SceneType", "KitchenType",
// "BgmClip", "SyncopeSceneParam", "dialogParam", "Callback").
using TransitionParam = std::map<std::string, std::any>;

// The value under `key` when it is a T; null when absent or of another type.
template <typename T>
const T* ParamValue(const TransitionParam& param, const std::string& key) {
    auto it = param.find(key);
    return it == param.end() ? nullptr : std::any_cast<T>(&it->second);
}

}  // namespace sushi
