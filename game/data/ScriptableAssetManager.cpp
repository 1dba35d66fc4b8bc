#include "game/data/ScriptableAssetManager.h"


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
    table = Table{};
    if (!text) {
        rt::Log::Error("ScriptableAssetManager: the table {} is missing", file);
        return;
    }
    std::string error;
    if (!MasterTableParser::Parse(*text, file, table, error)) {
        rt::Log::Error("ScriptableAssetManager: {}", error);
        table = Table{};
    }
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
    std::string error;
    if (!MasterTableParser::CheckNeta(_neta, _pack, error)) {
        rt::Log::Error("ScriptableAssetManager: {}", error);
        _neta = sushi::Neta{};
    }
    if (!MasterTableParser::CheckCollection(_collection, _neta, error)) {
        rt::Log::Error("ScriptableAssetManager: {}", error);
        _collection = sushi::Collection{};
    }
    _loaded = true;
}

}  // namespace sushi
