/*
 * Fills the five master tables from CSV resources or from tables handed in, then checks the
 * references between them. InitLoad and SetTables both end in CheckTables, which drops rows with
 * unknown references and then sets the loaded flag. Problems found here are logged, so the flag
 * means that loading has run, not that every table has rows.
 */
#include "game/data/ScriptableAssetManager.h"

#include <vector>

#include "game/data/MasterTableParser.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/scenefile/Resources.h"
#include "runtime/scenefile/TextAsset.h"

namespace sushi {
namespace {

template <typename Table>
void LoadTable(const char* name, Table& table) {
    std::string file = std::string("MasterData/") + name + ".csv";
    auto text = ScriptableAssetManager::ReadBuiltInText(file);
    // Resetting before the check for missing text keeps rows of an earlier load from surviving,
    // and discards the lookup indexes built over them.
    table = Table{};
    if (!text) {
        rt::Log::Error("ScriptableAssetManager: the table {} is missing", file);
        return;
    }
    std::string error;
    std::vector<std::string> badRows;
    if (!MasterTableParser::Parse(*text, file, table, error, &badRows)) {
        rt::Log::Error("ScriptableAssetManager: {}", error);
        table = Table{};
    }
    // Runs after a failed parse too, so row errors gathered up to then are still logged.
    for (const auto& why : badRows) rt::Log::Error("ScriptableAssetManager: {}", why);
}

}  // namespace

std::optional<std::string> ScriptableAssetManager::ReadBuiltInText(const std::string& path) {
    if (auto* text = rt::Resources::Load<rt::TextAsset>(path)) return text->text();
    return std::nullopt;
}

void ScriptableAssetManager::InitLoad() {
    LoadTable("Character", _character);
    LoadTable("Neta", _neta);
    LoadTable("Collection", _collection);
    LoadTable("Pack", _pack);
    LoadTable("Theme", _theme);
    // Has to come last: toppings are checked against packs and recipes against toppings, so all
    // three tables must be in place.
    CheckTables();
}

void ScriptableAssetManager::SetTables(sushi::Character character, sushi::Neta neta, sushi::Collection collection,
                                       sushi::Pack pack, sushi::Theme theme) {
    _character = std::move(character);
    _neta = std::move(neta);
    _collection = std::move(collection);
    _pack = std::move(pack);
    _theme = std::move(theme);
    CheckTables();
}

void ScriptableAssetManager::CheckTables() {
    std::vector<std::string> badRows;
    MasterTableParser::DropUnknownReferences(_neta, _pack, _collection, badRows);
    for (const auto& why : badRows) rt::Log::Error("ScriptableAssetManager: {}", why);
    _loaded = true;
}

}  // namespace sushi
