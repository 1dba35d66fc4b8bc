/*
 * Turns content paths into loaded assets and owns the results. A request is checked, matched
 * against the loaders for its type, answered from the cache or read through the virtual `Contains`
 * and `Read`, and stored once its loader and the type check accept it. The cache is a list that
 * owns the entries in load order plus a map of raw pointers into it. Live sources also register in
 * one shared list, so an asset's path can be found without knowing its source.
 */
#include "runtime/scenefile/AssetSource.h"

#include <algorithm>
#include <fstream>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/Template.h"

namespace rt {
namespace {

std::vector<AssetSource*>& LiveSources() {
    static std::vector<AssetSource*> sources;
    return sources;
}

// Strictly longer, so a path that is nothing but the extension does not match.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

constexpr size_t kMaxAssetBytes = 256u << 20;

}  // namespace

AssetSource::AssetSource(std::string name) : _name(std::move(name)) { LiveSources().push_back(this); }

AssetSource::~AssetSource() {
    auto& live = LiveSources();
    // Leaves the list before unloading, so `FindPathOf` no longer reaches a source that is being
    // emptied.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    UnloadAll();
}

std::vector<Object*> AssetSource::LoadedAssets() const {
    std::vector<Object*> out;
    for (const auto& e : _entries)
        if (e->asset) out.push_back(e->asset.get());
    return out;
}

Object* AssetSource::Load(std::string_view path, const RefTarget& target) { return LoadImpl(path, target, true); }

Object* AssetSource::TryLoad(std::string_view path, const RefTarget& target) { return LoadImpl(path, target, false); }

Object* AssetSource::LoadImpl(std::string_view path, const RefTarget& target, bool logMissing) {
    std::string p(path);
    if (!AssetDatabase::IsSafePath(p)) {
        Log::Error("{}: asset path '{}' refused (segments of A-Z a-z 0-9 _ . - only)", _name, p);
        return nullptr;
    }
    // A reference to an object asset is a reference to a template's root.
    if (target.type == typeid(GameObject)) {
        auto* t = static_cast<Template*>(LoadImpl(path, RefTargetOf<Template>(), logMissing));
        return t ? t->Root() : nullptr;
    }
    auto loaders = AssetDatabase::LoadersFor(target.type);
    // The entry itself when the path ends in a loader's extension, else the path with one added.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AssetLoader* l : loaders) {
            if (pass == 0 && !EndsWith(p, l->extension)) continue;
            std::string resolved = pass == 0 ? p : p + l->extension;
            // Keyed by loader as well, so two loaders of one entry keep separate assets. With a
            // `.json` loader, `a/cat` is skipped in pass 0 and looked up as `a/cat.json` in pass
            // 1.
            if (auto it = _byResolved.find({resolved, l}); it != _byResolved.end()) return it->second->asset.get();
            // The first entry that exists decides: if it fails to load, later loaders are not
            // tried.
            if (Contains(resolved)) return LoadEntry(p, resolved, *l, target);
        }
    }
    if (logMissing) Log::Error("{}: no asset '{}' of type {}", _name, p, DemangledName(target.type));
    return nullptr;
}

Object* AssetSource::LoadEntry(const std::string& requested, const std::string& resolved, const AssetLoader& loader,
                               const RefTarget& target) {
    std::optional<std::string> bytes = Read(resolved);
    if (!bytes) {
        Log::Error("{}: '{}' could not be read", _name, resolved);
        return nullptr;
    }
    // The loader may call back into this source, so assets it loads on the way join `_entries`
    // before this one does.
    std::unique_ptr<Object> asset = loader.load(AssetLoadRequest{resolved, *bytes, *this});
    if (!asset) {
        Log::Error("{}: '{}' was refused by its loader", _name, resolved);
        return nullptr;
    }
    if (!target.accepts(asset.get())) {
        Log::Error("{}: '{}' did not load as a {}", _name, resolved, DemangledName(target.type));
        return nullptr;
    }
    if (asset->name().empty()) asset->set_name(requested);
    // Stored only after both checks, so a failed load is not cached and is tried afresh next time.
    // Entries live on the heap, so `raw` stays valid when the vector grows.
    auto entry = std::make_unique<Entry>(Entry{requested, resolved, &loader, std::move(asset)});
    Entry* raw = entry.get();
    _entries.push_back(std::move(entry));
    _byResolved[{resolved, &loader}] = raw;
    return raw->asset.get();
}

std::optional<std::string> AssetSource::PathOf(const Object* asset) const {
    if (!asset) return std::nullopt;
    for (auto& e : _entries) {
        if (e->asset.get() == asset) return e->requested;
        // A GameObject request hands out a template's root, not the template, so that root must
        // map back to the path too.
        if (auto* t = dynamic_cast<const Template*>(e->asset.get()); t && t->BuiltRoot() == asset) return e->requested;
    }
    return std::nullopt;
}

std::optional<std::string> AssetSource::FindPathOf(const Object* asset) {
    for (AssetSource* s : LiveSources())
        if (auto p = s->PathOf(asset)) return p;
    return std::nullopt;
}

void AssetSource::UnloadAll() {
    // The map points into the entries, so it goes first. Asset pointers handed out earlier dangle
    // after this call.
    _byResolved.clear();
    // Newest first: an asset may hold on to assets loaded before it.
    while (!_entries.empty()) _entries.pop_back();
}

std::optional<std::string> MemoryAssetSource::Read(const std::string& path) const {
    auto it = _files.find(path);
    if (it == _files.end()) return std::nullopt;
    return it->second;
}

void FolderAssetSource::set_root(std::filesystem::path root) {
    if (root == _root) return;
    // The cache is keyed by relative path, so keeping it would answer with assets of the old
    // folder.
    UnloadAll();
    _root = std::move(root);
}

bool FolderAssetSource::Contains(const std::string& path) const {
    if (!AssetDatabase::IsSafePath(path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(_root / path, ec);
}

std::optional<std::string> FolderAssetSource::Read(const std::string& path) const {
    if (!AssetDatabase::IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    auto file = _root / path;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxAssetBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out(static_cast<size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken is refused, not padded with zeros. An empty file
    // passes as an empty string.
    if (static_cast<size_t>(in.gcount()) != size) return std::nullopt;
    return out;
}

}  // namespace rt
