/*
 * Keeps the list of asset loaders, picks those that can answer for a type, and checks the form of
 * content paths. The text and template loaders are registered here during static initialisation.
 */
#include "runtime/scenefile/AssetDatabase.h"

#include "runtime/core/Log.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"
#include "runtime/scenefile/Template.h"
#include "runtime/scenefile/TextAsset.h"

namespace rt {
namespace {

// Built on first use, so static initialisers elsewhere can register in whatever order they run.
// Entries are held by pointer, so those given out by LoadersFor stay valid as the list grows.
std::vector<std::unique_ptr<AssetLoader>>& Loaders() {
    static std::vector<std::unique_ptr<AssetLoader>> loaders;
    return loaders;
}

bool SafeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

std::unique_ptr<Object> LoadText(const AssetLoadRequest& r) { return std::make_unique<TextAsset>(r.bytes); }

std::unique_ptr<Object> LoadTemplate(const AssetLoadRequest& r) {
    scenefile::JsonDocument doc;
    if (!SceneFile::Parse(r.bytes, r.path, doc)) return nullptr;
    if (!doc.root().is_object()) {
        Log::Error("{}: /: expected an object tree", r.path);
        return nullptr;
    }
    // The template gets the address of the source, which must outlive its use there.
    return std::make_unique<Template>(r.path, std::move(doc), &r.source);
}

// Texts first: a request for any asset at a ".json" path gets its text.
const bool kBuiltIns = [] {
    for (const char* ext : {".json", ".txt", ".csv", ".bytes"}) AssetDatabase::RegisterLoader<TextAsset>(ext, LoadText);
    AssetDatabase::RegisterLoader<Template>(".json", LoadTemplate);
    return true;
}();

}  // namespace

// Types must match exactly; a base class counts only if it was listed at registration.
bool AssetLoader::Provides(const std::type_info& type) const {
    for (const std::type_info* t : provides)
        if (*t == type) return true;
    return false;
}

bool AssetDatabase::Register(AssetLoader loader) {
    // A lone "." is refused by the size check.
    if (loader.extension.size() < 2 || loader.extension[0] != '.' || !loader.load) {
        Log::Error("AssetDatabase: a loader needs an extension like \".png\" and a function");
        return false;
    }
    Loaders().push_back(std::make_unique<AssetLoader>(std::move(loader)));
    return true;
}

std::vector<const AssetLoader*> AssetDatabase::LoadersFor(const std::type_info& type) {
    (void)kBuiltIns;
    std::vector<const AssetLoader*> out;
    for (auto& l : Loaders())
        if (type == typeid(Object) || l->Provides(type)) out.push_back(l.get());
    return out;
}

bool AssetDatabase::IsSafePath(std::string_view path) {
    if (path.empty() || path.size() > 512) return false;
    size_t start = 0;
    // The <= lets a trailing slash be caught: for "a/" the second pass starts at 2, the size, and
    // finds an empty segment. "a/b.png" gives "a", then "b.png", and passes.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg)
            if (!SafeChar(c)) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace rt
