#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/content/Hash128.h"

namespace rt {

class Archive;

// What the manifest says of one archive: enough to fetch it, verify it and keep versions apart.
struct ManifestEntry {
    std::string name;  // "counter_scene", or with a variant "nigiri_scene.hd"
    Hash128 hash;      // version hash
    uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits of the archive's bytes
    std::vector<std::string> dependencies;

    bool HasVariant() const { return name.find('.') != std::string::npos; }
};

// The list of archives of one content version. It travels as JSON in an archive of its own,
// named after the platform folder ("Linux").
class Manifest {
public:
    static constexpr const char* kEntryName = "AssetBundleManifest.json";

    // Parses and checks a manifest; a malformed one, or one with an unsafe or repeated name, a
    // bad hash or checksum, or a dependency on an archive it does not list, is refused (none,
    // with a log line naming `source` and the place).
    static std::optional<Manifest> Parse(std::string_view json, std::string_view source);
    static std::optional<Manifest> FromArchive(Archive& archive);

    // Keeps `entries` in the order given; names must be unique (the baker's job).
    explicit Manifest(std::vector<ManifestEntry> entries = {}, std::string platform = "Linux");

    std::string ToJson() const;

    const std::string& platform() const { return _platform; }
    const std::vector<ManifestEntry>& entries() const { return _entries; }
    const ManifestEntry* Find(std::string_view name) const;

    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    // The version hash of an archive; an invalid (zero) hash when the manifest does not list it.
    Hash128 GetAssetBundleHash(std::string_view name) const;
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    // Every archive the named one needs, directly or through others; each once, nearest first.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

private:
    std::vector<ManifestEntry> _entries;
    std::string _platform;
};

}  // namespace rt
