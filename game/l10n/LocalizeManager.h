#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/app/Singleton.h"

namespace sushi {

// One key's texts. An absent text reads as empty.
struct LocalizedData {
    std::optional<std::string> en, ch, ja;

    // The text for a device language: Japanese, Chinese (either script: the simplified text), else
    // English. A row without the language's text gives an empty text.
    std::string Text(std::string_view language) const;
};

// The user-interface texts in the device language, from the built-in table "Texts/LocalizedData":
// a JSON array of {key, English, ChineseSimplified, Japanese}. A missing or malformed table leaves
// the table empty (an error line) and the game goes on.
class LocalizeManager : public Singleton<LocalizeManager> {
public:
    static inline const std::string LocalizedTextAssetPath = "Texts/LocalizedData";
    static inline const std::string kUnknownText = "????????";

    LocalizeManager() { set_name("LocalizeManager"); }

    void LoadFromJson();
    void InitializeManager() { LoadFromJson(); }
    // Adds the rows of a table's text; the first row of a key wins, also across loads.
    void LoadFromJsonText(std::string_view json);

    // The key's text in the current language; "????????" (and an error line) for an unknown key.
    std::string Text(const std::string& key);

    // The device's language ("Japanese", "ChineseSimplified", ...), read once, or as set.
    const std::string& Language();
    void set_Language(std::string language) { _Language = std::move(language); }

    bool isInitialized() const { return _isInitialized; }
    const std::map<std::string, LocalizedData>& localizedMap() const { return localizedMap_; }

    // The language the device reports, as picture switchers read it.
    static std::string DeviceLanguage();

private:
    std::map<std::string, LocalizedData> localizedMap_;
    bool _isInitialized = false;
    std::string _Language = "unknown";
};

}  // namespace sushi
