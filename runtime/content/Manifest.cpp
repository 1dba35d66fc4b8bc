/*
 * Parse turns manifest JSON into a list of entries, or refuses the whole document at the first
 * problem and logs the JSON path of the spot. It checks names, hashes and sizes and that each
 * dependency is itself listed, so a manifest it returns can be written by ToJson and read back.
 * FromArchive feeds it from an entry inside an archive. Lookups scan the entries in manifest
 * order, and the dependency queries build on those lookups.
 */
#include "runtime/content/Manifest.h"

#include <nlohmann/json.hpp>

#include <set>

#include "runtime/content/Archive.h"
#include "runtime/content/ContentName.h"
#include "runtime/core/Log.h"

namespace rt {
namespace {
// Upper case is refused here, although Hash128::Parse takes either case for the version hash.
bool IsLowerHex(std::string_view s, size_t digits) {
    if (s.size() != digits) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Returns the empty result itself, so a check in Parse can log and leave in one statement.
std::optional<Manifest> Refuse(std::string_view source, const std::string& where, std::string_view why) {
    Log::Error("Manifest {}: {}: {}", source, where, why);
    return std::nullopt;
}
}  // namespace

Manifest::Manifest(std::vector<ManifestEntry> entries, std::string platform)
    : _entries(std::move(entries)), _platform(std::move(platform)) {}

std::optional<Manifest> Manifest::Parse(std::string_view json, std::string_view source) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line tests.
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) return Refuse(source, "/", "not valid JSON");
    if (!doc.is_object()) return Refuse(source, "/", "expected an object");
    std::string platform;
    // A missing platform is accepted and stays empty, but an empty string in the document is
    // refused, because the name check rejects it.
    if (auto it = doc.find("platform"); it != doc.end()) {
        if (!it->is_string() || !ContentName::IsSafeArchiveName(it->get<std::string>()))
            return Refuse(source, "/platform", "expected a safe name");
        platform = it->get<std::string>();
    }
    auto archives = doc.find("archives");
    if (archives == doc.end() || !archives->is_array()) return Refuse(source, "/archives", "expected a list");

    std::vector<ManifestEntry> entries;
    // Serves twice: it catches duplicate names during the loop and resolves dependencies after it.
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < archives->size(); ++i) {
        const auto& a = (*archives)[i];
        const std::string at = "/archives/" + std::to_string(i);
        if (!a.is_object()) return Refuse(source, at, "expected an object");
        ManifestEntry e;
        auto name = a.find("name");
        if (name == a.end() || !name->is_string()) return Refuse(source, at + "/name", "expected a string");
        e.name = name->get<std::string>();
        if (!ContentName::IsSafeArchiveName(e.name))
            return Refuse(source, at + "/name", "refused the unsafe archive name '" + e.name + "'");
        if (!names.insert(e.name).second) return Refuse(source, at + "/name", "'" + e.name + "' is listed twice");

        auto hash = a.find("hash");
        std::optional<Hash128> h;
        if (hash != a.end() && hash->is_string()) h = Hash128::Parse(hash->get<std::string>());
        // A missing hash, one that is not a string and one that does not parse all leave h empty
        // and end here.
        if (!h) return Refuse(source, at + "/hash", "expected 32 hex digits");
        e.hash = *h;

        auto size = a.find("size");
        // The parser stores non-negative integers as unsigned, so -1 and 1.5 are both refused.
        if (size == a.end() || !size->is_number_unsigned()) return Refuse(source, at + "/size", "expected a byte count");
        e.size = size->get<uint64_t>();

        auto sha = a.find("sha256");
        if (sha == a.end() || !sha->is_string() || !IsLowerHex(sha->get<std::string>(), 64))
            return Refuse(source, at + "/sha256", "expected 64 lower-case hex digits");
        e.sha256 = sha->get<std::string>();

        // The list is optional; an entry without it has no dependencies.
        if (auto deps = a.find("dependencies"); deps != a.end()) {
            if (!deps->is_array()) return Refuse(source, at + "/dependencies", "expected a list");
            for (size_t d = 0; d < deps->size(); ++d) {
                const auto& dep = (*deps)[d];
                const std::string dat = at + "/dependencies/" + std::to_string(d);
                if (!dep.is_string() || !ContentName::IsSafeArchiveName(dep.get<std::string>()))
                    return Refuse(source, dat, "refused an unsafe archive name");
                e.dependencies.push_back(dep.get<std::string>());
            }
        }
        entries.push_back(std::move(e));
    }
    // Runs once all names are known, so an entry may depend on one listed after it.
    for (size_t i = 0; i < entries.size(); ++i)
        for (const auto& dep : entries[i].dependencies)
            if (!names.contains(dep))
                return Refuse(source, "/archives/" + std::to_string(i) + "/dependencies",
                              "'" + dep + "' is not in the manifest");
    return Manifest(std::move(entries), std::move(platform));
}

std::optional<Manifest> Manifest::FromArchive(Archive& archive) {
    auto bytes = archive.Read(kEntryName);
    if (!bytes) {
        Log::Error("Manifest {}: the archive holds no {}", archive.name(), kEntryName);
        return std::nullopt;
    }
    return Parse(*bytes, archive.name());
}

std::string Manifest::ToJson() const {
    nlohmann::ordered_json doc;
    // A manifest read without a platform writes none: an empty name would not read back.
    if (!_platform.empty()) doc["platform"] = _platform;
    doc["archives"] = nlohmann::ordered_json::array();
    for (const auto& e : _entries) {
        nlohmann::ordered_json a;
        a["name"] = e.name;
        a["hash"] = e.hash.ToString();
        a["size"] = e.size;
        a["sha256"] = e.sha256;
        a["dependencies"] = e.dependencies;
        doc["archives"].push_back(std::move(a));
    }
    // The ordered JSON type keeps the keys in the order they were set, and the argument indents by
    // one space per level.
    return doc.dump(1) + "\n";
}

// The pointer leads into this manifest's own list, so it must not be used after the manifest is
// destroyed or assigned to.
const ManifestEntry* Manifest::Find(std::string_view name) const {
    for (const auto& e : _entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> Manifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) out.push_back(e.name);
    return out;
}

std::vector<std::string> Manifest::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.HasVariant()) out.push_back(e.name);
    return out;
}

// An unknown name gives the zero hash, for which IsValid is false.
Hash128 Manifest::GetAssetBundleHash(std::string_view name) const {
    const auto* e = Find(name);
    return e ? e->hash : Hash128{};
}

// An unknown name gives an empty list, the same answer as an entry without dependencies.
std::vector<std::string> Manifest::GetDirectDependencies(std::string_view name) const {
    const auto* e = Find(name);
    return e ? e->dependencies : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetAllDependencies(std::string_view name) const {
    // Breadth first; a cycle in the manifest ends where it meets a name already taken.
    std::vector<std::string> out;
    // Seeded with the starting name, so a cycle leading back to it does not list it as its own
    // dependency.
    std::set<std::string, std::less<>> seen{std::string(name)};
    std::vector<std::string> frontier{std::string(name)};
    while (!frontier.empty()) {
        std::vector<std::string> next;
        // Each round expands the names found in the one before. If a needs b and c, and both need
        // d, the first round adds b and c, the second adds d once, and the third finds nothing and
        // ends the loop.
        for (const auto& n : frontier)
            for (const auto& d : GetDirectDependencies(n))
                if (seen.insert(d).second) {
                    out.push_back(d);
                    next.push_back(d);
                }
        frontier = std::move(next);
    }
    return out;
}

}  // namespace rt
