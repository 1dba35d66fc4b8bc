#pragma once
#include <optional>
#include <string>

#include "game/app/Singleton.h"
#include "game/data/MasterTables.h"

namespace sushi {

// Holds the five master tables, loaded once at start-up from the built-in resources.
class ScriptableAssetManager : public Singleton<ScriptableAssetManager> {
public:
    // Loads Character, Neta, Collection, Pack and Theme. A table that is missing or has a wrong
    // header is left empty with an error line; a bad row (or one naming a pack or topping that
    // is not there) is left out with an error line naming it. The game starts regardless.
    ScriptableAssetManager() { set_name("ScriptableAssetManager"); }

    void InitLoad();
    bool loaded() const { return _loaded; }

    const sushi::Character& Character() const { return _character; }
    const sushi::Neta& Neta() const { return _neta; }
    const sushi::Collection& Collection() const { return _collection; }
    const sushi::Pack& Pack() const { return _pack; }
    const sushi::Theme& Theme() const { return _theme; }

    // Puts tables in place directly (tests, tools); the same cross-table checks apply.
    void SetTables(sushi::Character character, sushi::Neta neta, sushi::Collection collection, sushi::Pack pack,
                   sushi::Theme theme);

    // A built-in text resource ("MasterData/Neta.csv", "Texts/LocalizedData.json").
    static std::optional<std::string> ReadBuiltInText(const std::string& path);

private:
    void CheckTables();

    sushi::Character _character;
    sushi::Neta _neta;
    sushi::Collection _collection;
    sushi::Pack _pack;
    sushi::Theme _theme;
    bool _loaded = false;
};

}  // namespace sushi
