/*
 * Resolves a text key to a string through an in-memory map filled from a JSON table. The first
 * lookup loads the table if nothing has done so yet, and loading counts as done even when it
 * fails, so later lookups do not read a bad table again. The language is applied at lookup, not at
 * load, so a newly set language affects the next lookup without a reload.
 */
#include "game/l10n/LocalizeManager.h"

#include <nlohmann/json.hpp>

#include "game/data/ScriptableAssetManager.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DeviceInfo.h"

namespace sushi {
namespace {

// The built-in text asset: baked resources first, else the source tree.
std::optional<std::string> LoadBuiltInText(const std::string& path) {
    return ScriptableAssetManager::ReadBuiltInText(path + ".json");
}

std::optional<std::string> StringField(const nlohmann::json& row, const char* name) {
    auto it = row.find(name);
    if (it == row.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

std::string LocalizedData::Text(std::string_view language) const {
    const std::optional<std::string>* chosen = &en;
    if (language == "Japanese")
        chosen = &ja;
    else if (language == "ChineseSimplified" || language == "ChineseTraditional" || language == "Chinese")
        chosen = &ch;
    return chosen->value_or("");
}

std::string LocalizeManager::DeviceLanguage() { return rt::DeviceInfo::Get().systemLanguage; }

// "unknown" marks a language not read yet. Setting the language to that word makes the next call
// ask the device again.
const std::string& LocalizeManager::Language() {
    if (_Language == "unknown") _Language = DeviceLanguage();
    return _Language;
}

void LocalizeManager::LoadFromJson() {
    if (auto text = LoadBuiltInText(LocalizedTextAssetPath))
        LoadFromJsonText(*text);
    else {
        rt::Log::Error("LocalizeManager: the table {} could not be read; texts stay empty", LocalizedTextAssetPath);
        // The other branch gets this flag from LoadFromJsonText; without it here, each lookup
        // would try the unreadable table again.
        _isInitialized = true;
    }
}

void LocalizeManager::LoadFromJsonText(std::string_view text) {
    _isInitialized = true;
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        rt::Log::Error("LocalizeManager: the table {} is not valid JSON: {}", LocalizedTextAssetPath, e.what());
        return;
    }
    if (!list.is_array()) {
        rt::Log::Error("LocalizeManager: the table {} is not a list of rows", LocalizedTextAssetPath);
        return;
    }
    size_t index = 0, skipped = 0;
    for (const auto& row : list) {
        ++index;
        // A row that is not an object is treated as one without a key, so it is skipped and the
        // rest of the table still loads.
        auto key = row.is_object() ? StringField(row, "key") : std::nullopt;
        if (!key || key->empty()) {
            ++skipped;
            continue;
        }
        // A repeated key is dropped silently and is not part of the skipped count.
        if (localizedMap_.count(*key)) continue;
        localizedMap_.emplace(*key, LocalizedData{StringField(row, "English"), StringField(row, "ChineseSimplified"),
                                                  StringField(row, "Japanese")});
    }
    if (skipped) rt::Log::Warning("LocalizeManager: {} of {} rows have no key and were skipped", skipped, index);
    if (rt::Log::DebugEnabled()) {
        std::string keys;
        for (const auto& [k, v] : localizedMap_) keys += (keys.empty() ? "" : ", ") + k;
        rt::Log::Debug("localizedMap: {{{}}}", keys);
    }
}

std::string LocalizeManager::Text(const std::string& key) {
    if (!_isInitialized) LoadFromJson();
    auto it = localizedMap_.find(key);
    if (it == localizedMap_.end()) {
        rt::Log::Error("Unknown localized key: {}", key);
        return kUnknownText;
    }
    return it->second.Text(Language());
}

}  // namespace sushi
