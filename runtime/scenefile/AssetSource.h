#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Fields.h"
#include "runtime/core/Object.h"

namespace rt {

struct AssetLoader;

// Where assets come from (the built-in resources, an archive) and the cache that keeps what was
// loaded from it alive. Assets live until UnloadAll or until the source goes.
class AssetSource {
public:
    explicit AssetSource(std::string name);
    virtual ~AssetSource();
    AssetSource(const AssetSource&) = delete;
    AssetSource& operator=(const AssetSource&) = delete;

    // For log lines: "resources", "archive counter_scene".
    const std::string& name() const { return _name; }

    // Raw entries by exact content path.
    virtual bool Contains(const std::string& path) const = 0;
    virtual std::optional<std::string> Read(const std::string& path) const = 0;

    // The asset at a content path, with or without its extension, of a type the reference accepts.
    // A GameObject is asked of a template: the answer is the template's (detached) root.
    // Null, with a log line, when it is missing or its bytes are refused.
    Object* Load(std::string_view path, const RefTarget& target);
    template <typename T>
    T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, RefTargetOf<T>()));
    }
    // The same without a log line when nothing is at the path.
    Object* TryLoad(std::string_view path, const RefTarget& target);

    // The path an asset of this source was asked by; none when it is not one of its assets.
    std::optional<std::string> PathOf(const Object* asset) const;
    // The same over every source alive.
    static std::optional<std::string> FindPathOf(const Object* asset);

    size_t loadedCount() const { return _entries.size(); }
    // The assets loaded so far, in loading order.
    std::vector<Object*> LoadedAssets() const;
    void UnloadAll();

private:
    struct Entry {
        std::string requested;  // as first asked ("templates/customer_cat")
        std::string resolved;   // the entry it came from ("templates/customer_cat.json")
        const AssetLoader* loader;
        std::unique_ptr<Object> asset;
    };
    Object* LoadImpl(std::string_view path, const RefTarget& target, bool logMissing);
    Object* LoadEntry(const std::string& requested, const std::string& resolved, const AssetLoader& loader,
                      const RefTarget& target);

    std::string _name;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::map<std::pair<std::string, const AssetLoader*>, Entry*> _byResolved;
};

// Assets held in memory by path (tests; a source filled by other means).
class MemoryAssetSource : public AssetSource {
public:
    explicit MemoryAssetSource(std::string name = "memory") : AssetSource(std::move(name)) {}
    void Add(std::string path, std::string bytes) { _files[std::move(path)] = std::move(bytes); }
    bool Contains(const std::string& path) const override { return _files.count(path) != 0; }
    std::optional<std::string> Read(const std::string& path) const override;

private:
    std::map<std::string, std::string> _files;
};

// Assets read from a folder on disk (the built-in resources).
class FolderAssetSource : public AssetSource {
public:
    FolderAssetSource(std::string name, std::filesystem::path root)
        : AssetSource(std::move(name)), _root(std::move(root)) {}
    const std::filesystem::path& root() const { return _root; }
    void set_root(std::filesystem::path root);
    bool Contains(const std::string& path) const override;
    std::optional<std::string> Read(const std::string& path) const override;

private:
    std::filesystem::path _root;
};

}  // namespace rt
