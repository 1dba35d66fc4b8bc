// bake: turns the text sources in assets/ into what the game loads.
//   bake <assets dir> <build dir>
// writes <build dir>/resources/ (built-in resources) and
// <build dir>/content-server/quillamber/assets/v6/Linux/ (content archives and their manifest).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "runtime/content/ContentName.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/content/Manifest.h"
#include "runtime/content/Sha256.h"
#include "runtime/platform/DataDirectory.h"
#include "tools/bake/IconAtlasBaker.h"
#include "tools/bake/MasterDatabase.h"
#include "tools/bake/MeshGenerator.h"
#include "tools/bake/SoundGenerator.h"
#include "tools/bake/SpriteAtlasGenerator.h"
#include "tools/bake/TextureGenerator.h"
#include "tools/bake/TitleArt.h"
#include "tools/bake/ZipWriter.h"
#include "runtime/core/LeakSuppressions.h"

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

namespace {

// Each of these is read from assets/ and written under the same name in resources/. A folder that
// does not exist adds no files and is not an error. Sources in a folder missing from this list are
// not copied by BakeResources, apart from builtin, which it handles on its own.
const char* const kResourceFolders[] = {"Texts", "MasterData", "tables", "scenes", "templates", "SpriteAtlases", "animators", "clips"};
// Each name serves twice: "hd" is read from an archive's "@hd" folder and ends the output name, as
// in "shop.hd".
const char* const kVariants[] = {"ld", "sd", "hd"};
constexpr const char* kMeshSuffix = ".mesh.json";

// Always returns false, so a caller can report and give up in one statement: `return Fail(...)`.
bool Fail(const std::string& what) {
    std::fprintf(stderr, "bake: %s\n", what.c_str());
    return false;
}

// Every file under `dir`, by path relative to it; folders named "@..." and the archive's own
// settings file are left to the caller.
bool ReadTree(const fs::path& dir, Files& out) {
    std::error_code ec;
    // A missing folder counts as an empty one and `out` stays as it was. Callers rely on this for
    // optional folders such as "@ld".
    if (!fs::is_directory(dir, ec)) return true;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) return Fail("cannot read " + dir.string() + ": " + ec.message());
        // Forward slashes on every platform, because these keys are compared with literals such as
        // "scenes/..." and become the entry names in the zips.
        std::string rel = fs::relative(it->path(), dir).generic_string();
        if (it->is_directory()) {
            // Only folders met during the walk are skipped, not `dir` itself, so BakeArchives can
            // read the shared files first and then call again with "@hd" as the root.
            if (it->path().filename().string().starts_with("@")) it.disable_recursion_pending();
            continue;
        }
        // Matches at the top of `dir` only; a file of this name in a subfolder is kept as ordinary
        // content.
        if (rel == "_archive.json") continue;
        if (!rt::ContentName::IsSafePath(rel)) return Fail(it->path().string() + ": not a plain content path");
        auto bytes = rt::ReadFile(it->path());
        if (!bytes) return Fail("cannot read " + it->path().string());
        out[rel] = std::move(*bytes);
    }
    return true;
}

// Mesh descriptions become .glb files beside them.
bool Convert(Files& files, const std::string& where) {
    // Results go into a second map because conversion renames keys while the loop is walking
    // `files`. The contents are moved across as it goes, so after a failure `files` may hold
    // emptied values and must not be used.
    Files converted;
    for (auto& [rel, bytes] : files) {
        if (rel.ends_with(bake::kSoundSuffix)) {
            std::string error;
            auto wav = bake::GenerateWav(nlohmann::json::parse(bytes, nullptr, false), &error);
            if (!wav) return Fail(where + "/" + rel + ": " + error);
            converted[rel.substr(0, rel.size() - std::string(bake::kSoundSuffix).size()) + ".wav"] = std::move(*wav);
            continue;
        }
        if (rel.ends_with(bake::kTextureSuffix)) {
            std::string error;
            auto png = bake::GeneratePng(nlohmann::json::parse(bytes, nullptr, false), &error);
            if (!png) return Fail(where + "/" + rel + ": " + error);
            converted[rel.substr(0, rel.size() - std::string(bake::kTextureSuffix).size()) + ".png"] = std::move(*png);
            continue;
        }
        if (!rel.ends_with(kMeshSuffix)) {
            converted[rel] = std::move(bytes);
            continue;
        }
        // With exceptions turned off, malformed text yields a discarded value instead of a throw,
        // so it has to be tested before use.
        auto desc = nlohmann::json::parse(bytes, nullptr, false);
        if (desc.is_discarded()) return Fail(where + "/" + rel + ": not valid JSON");
        std::string error;
        auto mesh = bake::GenerateMesh(desc, &error);
        if (!mesh) return Fail(where + "/" + rel + ": " + error);
        // "props/cup.mesh.json" loses its 10-character suffix and leaves the stem "props/cup". The
        // mesh is named "cup" and stored as "props/cup.glb".
        std::string stem = rel.substr(0, rel.size() - std::string(kMeshSuffix).size());
        std::string name = fs::path(stem).filename().string();
        converted[stem + ".glb"] = bake::WriteGlb(*mesh, name);
    }
    files = std::move(converted);
    return true;
}

// Leaves a file alone when it already holds these bytes, so unchanged output keeps its time.
bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
    // A file that is missing or cannot be read counts as different and is written. For archives
    // this comparison works because WriteZip gives the same bytes for the same entries.
    if (auto old = rt::ReadFile(path); old && *old == bytes) return true;
    if (!rt::WriteFileAtomic(path, bytes)) return Fail("cannot write " + path.string());
    return true;
}

// Removes files of an earlier bake that this one did not write.
void RemoveOthers(const fs::path& dir, const std::set<fs::path>& keep) {
    std::error_code ec;
    // Paths are collected first and deleted afterwards, since removing files during the walk could
    // disturb the iterator. Paths are compared as spelled, so `keep` must be built from the same
    // `dir`. Emptied folders stay behind, and a failed removal is ignored.
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && !keep.contains(it->path())) stale.push_back(it->path());
    for (const auto& p : stale) fs::remove(p, ec);
}

// Gathers three sources into one folder: the listed folders, then builtin, then the title art.
// Where two give the same path, the later one overwrites the earlier. `written` records every path
// for the clean-up at the end.
bool BakeResources(const fs::path& assets, const fs::path& out) {
    const fs::path dest = out / "resources";
    std::set<fs::path> written;
    for (const char* folder : kResourceFolders) {
        Files files;
        if (!ReadTree(assets / folder, files) || !Convert(files, std::string("assets/") + folder)) return false;
        for (const auto& [rel, bytes] : files) {
            fs::path p = dest / folder / rel;
            if (!WriteIfChanged(p, bytes)) return false;
            written.insert(p);
        }
    }
    // Files that the game loads by a bare name (the paint passes' materials) sit at the top.
    Files root;
    if (!ReadTree(assets / "builtin", root) || !Convert(root, "assets/builtin")) return false;
    for (const auto& [rel, bytes] : root) {
        if (!WriteIfChanged(dest / rel, bytes)) return false;
        written.insert(dest / rel);
    }
    for (const auto& [rel, bytes] : bake::TitleArtResources()) {
        if (!WriteIfChanged(dest / rel, bytes)) return false;
        written.insert(dest / rel);
    }
    // Reached only when every write has succeeded, so a failed bake deletes nothing here.
    RemoveOthers(dest, written);
    return true;
}

// One archive of index.json. `scene` is empty when the index gives none; `dependencies` come from
// the archive's own _archive.json.
struct ArchiveRow {
    std::string name;
    std::string scene;
    std::vector<std::string> dependencies;
};

// Appends rows in index order and stops at the first fault, so `rows` may be partly filled when it
// returns false.
bool ReadIndex(const fs::path& assets, std::vector<ArchiveRow>& rows) {
    const fs::path indexPath = assets / "archives" / "index.json";
    auto text = rt::ReadFile(indexPath);
    if (!text) return Fail("cannot read " + indexPath.string());
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    // Text that is not valid JSON also ends here, as a discarded value is not an object.
    if (!doc.is_object() || !doc.contains("archives") || !doc["archives"].is_array())
        return Fail(indexPath.string() + ": expected {\"archives\": [...]}");
    std::set<std::string> seen;
    for (const auto& a : doc["archives"]) {
        ArchiveRow row;
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string())
            return Fail(indexPath.string() + ": every archive needs a name");
        row.name = a["name"].get<std::string>();
        // The dot is reserved for the variant: an archive listed as "shop.hd" would take the same
        // output file as the hd variant of "shop".
        if (!rt::ContentName::IsSafeArchiveName(row.name) || row.name.find('.') != std::string::npos)
            return Fail(indexPath.string() + ": '" + row.name + "' is not a plain archive name");
        if (!seen.insert(row.name).second) return Fail(indexPath.string() + ": '" + row.name + "' is listed twice");
        if (a.contains("scene") && a["scene"].is_string()) row.scene = a["scene"].get<std::string>();
        // The scene name becomes a file name in the archive, so it must pass the same check as an
        // archive name.
        if (!row.scene.empty() && !rt::ContentName::IsSafeArchiveName(row.scene))
            return Fail(indexPath.string() + ": '" + row.scene + "' is not a plain scene name");
        const fs::path settings = assets / "archives" / row.name / "_archive.json";
        // The settings file is optional; without it the archive has no dependencies.
        if (auto s = rt::ReadFile(settings)) {
            auto sd = nlohmann::json::parse(*s, nullptr, false);
            if (!sd.is_object()) return Fail(settings.string() + ": not a JSON object");
            if (sd.contains("dependencies")) {
                if (!sd["dependencies"].is_array()) return Fail(settings.string() + ": dependencies: expected a list");
                for (const auto& d : sd["dependencies"]) {
                    if (!d.is_string()) return Fail(settings.string() + ": dependencies: expected names");
                    // Names are kept as written and not looked up here. Every variant of the
                    // archive gets the same list.
                    row.dependencies.push_back(d.get<std::string>());
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// Every icon description of assets/icons/, rendered: its atlases per variant, by archive.
bool BakeIconAtlases(const fs::path& assets, std::map<std::string, bake::IconAtlasFiles>& out) {
    std::error_code ec;
    if (!fs::is_directory(assets / "icons", ec)) return true;
    std::vector<fs::path> descriptions;
    for (const auto& e : fs::directory_iterator(assets / "icons", ec))
        if (e.path().string().ends_with(".icons.json")) descriptions.push_back(e.path());
    // Directory order is unspecified. Sorting fixes which description wins when two produce the
    // same path, so the output does not vary between runs.
    std::sort(descriptions.begin(), descriptions.end());
    for (const auto& d : descriptions) {
        bake::IconAtlasFiles files;
        std::string error;
        if (!bake::BakeIconAtlas(assets, d, files, error)) return Fail(error);
        // Several descriptions may feed one archive, so their files are merged per variant instead
        // of replacing what is already there.
        auto& into = out[files.archive];
        into.archive = files.archive;
        for (auto& [variant, generated] : files.byVariant)
            for (auto& [rel, bytes] : generated) into.byVariant[variant][rel] = std::move(bytes);
    }
    return true;
}

// For each index row, the shared files are overlaid with those of each variant, converted and
// passed to `emit`, which zips them and adds a manifest entry. The manifest comes last because it
// needs the hash and size of every zip.
bool BakeArchives(const fs::path& assets, const fs::path& out) {
    std::vector<ArchiveRow> rows;
    if (!ReadIndex(assets, rows)) return false;
    std::map<std::string, bake::IconAtlasFiles> icons;
    if (!BakeIconAtlases(assets, icons)) return false;
    const fs::path dest = out / "content-server" / "quillamber" / "assets" / "v6" / rt::ContentPaths::kPlatformFolder;
    std::vector<rt::ManifestEntry> entries;
    std::set<fs::path> written;

    auto emit = [&](const std::string& name, const Files& files, const std::vector<std::string>& deps) {
        // The game may ask for an asset by its name without extension: one entry per name.
        std::map<std::string, std::string> stems;
        for (const auto& [rel, bytes] : files) {
            // Folders do not count: "ui/door.png" and "props/door.glb" both have the stem "door"
            // and are refused. Only the last extension is dropped, so "door.open.json" gives
            // "door.open".
            std::string stem = fs::path(rel).stem().string();
            if (auto [it, fresh] = stems.emplace(stem, rel); !fresh)
                return Fail(name + ": '" + it->second + "' and '" + rel + "' share the name '" + stem + "'");
        }
        std::string error;
        std::string zip = bake::WriteZip(files, &error);
        if (zip.empty()) return Fail(name + ": " + error);
        if (!WriteIfChanged(dest / name, zip)) return false;
        written.insert(dest / name);
        // Hashes and size are taken from the finished zip, so the entry describes the file as it
        // lies on disk, not the files inside it.
        auto digest = rt::Sha256::Of(zip);
        entries.push_back({name, rt::Hash128::FromBytes(digest.data()), zip.size(), rt::Sha256::ToHex(digest), deps});
        return true;
    };

    for (const auto& row : rows) {
        const fs::path folder = assets / "archives" / row.name;
        Files common;
        if (!ReadTree(folder, common)) return false;
        if (row.name == "data") {
            // The game copies "master" out of this archive at every launch: the database is
            // the only entry of that name.
            std::string db, error;
            if (!bake::BakeMasterDatabase(assets, db, error)) return Fail(error);
            // Replaces a master.sqlite found in the folder. Another file with the stem "master"
            // makes `emit` refuse the archive.
            common["master.sqlite"] = std::move(db);
        }
        std::vector<std::pair<std::string, Files>> variants;
        // Rendered icons differ per variant, so an archive that holds them has variants.
        const auto rendered = icons.find(row.name);
        for (const char* v : kVariants) {
            std::error_code ec;
            // Without rendered icons, only variants that have a folder are built: a lone "@hd"
            // gives just "shop.hd". With rendered icons all three are built, even where a folder
            // is missing.
            if (!fs::is_directory(folder / (std::string("@") + v), ec) && rendered == icons.end()) continue;
            Files files = common;
            Files own;
            if (!ReadTree(folder / (std::string("@") + v), own)) return false;
            // Overlay order matters: shared files first, then the variant's own, then rendered
            // icons, each replacing an equal path before it.
            for (auto& [rel, bytes] : own) files[rel] = std::move(bytes);
            if (rendered != icons.end())
                if (auto it = rendered->second.byVariant.find(v); it != rendered->second.byVariant.end())
                    for (const auto& [rel, bytes] : it->second) files[rel] = bytes;
            variants.emplace_back(row.name + "." + v, std::move(files));
        }
        // The undotted name is used only when there are no variants; otherwise the shared files
        // exist solely as copies inside each variant.
        if (variants.empty()) variants.emplace_back(row.name, std::move(common));
        for (auto& [name, files] : variants) {
            // Conversion follows the overlay, so "@hd/cup.mesh.json" replaces the shared
            // "cup.mesh.json" while both are still sources, and only one is turned into a .glb.
            if (!Convert(files, "assets/archives/" + row.name)) return false;
            // Until the scene is authored, a placeholder keeps the archive loadable.
            if (!row.scene.empty() && !files.contains(row.scene + ".json") && !files.contains("scenes/" + row.scene + ".json"))
                files[row.scene + ".json"] = nlohmann::ordered_json{{"name", row.scene}, {"children", nlohmann::json::array()}}.dump(1) + "\n";
            if (!emit(name, files, row.dependencies)) return false;
        }
    }

    // Built before the manifest's own `emit` adds to `entries`, so the manifest does not list
    // itself.
    rt::Manifest manifest(entries, rt::ContentPaths::kPlatformFolder);
    // The baker's own check: what it writes must read back.
    if (!rt::Manifest::Parse(manifest.ToJson(), "bake")) return Fail("the manifest does not read back (a dependency on an unknown archive?)");
    // The manifest is shipped like any archive: a zip named after the platform folder, with one
    // entry and no dependencies.
    if (!emit(rt::ContentPaths::kPlatformFolder, {{rt::Manifest::kEntryName, manifest.ToJson()}}, {})) return false;
    // Drops the entry that `emit` just added for the manifest, so the printed count covers content
    // archives only.
    entries.pop_back();
    RemoveOthers(dest, written);
    std::printf("bake: %zu archives and the manifest in %s\n", entries.size(), dest.string().c_str());
    return true;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 for a failed bake and 0 on success. The sprite atlases must
// follow BakeResources: both work in resources/, and its clean-up removes every file there that it
// did not write itself.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake <assets dir> <build dir>\n");
        return 2;
    }
    const fs::path assets = argv[1], out = argv[2];
    // The archives first: they check every source, so a bad one is refused in a moment, before
    // seconds go into drawing the title art and the atlases (which depend on no source).
    if (!BakeArchives(assets, out) || !BakeResources(assets, out) || !bake::BakeSpriteAtlases(out / "resources"))
        return 1;
    return 0;
}
