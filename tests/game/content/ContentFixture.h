#pragma once
// A content server folder made by the test (archives and their manifest, changed at will),
// served over loopback HTTP, and "launches" of the game: each a fresh engine over the same
// persistent data directory, as a real restart would be.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/app/AppConst.h"
#include "game/app/DeviceUtils.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "game/content/AssetBundleUtils.h"
#include "game/content/LaunchContentUpdate.h"
#include "runtime/core/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "game/events/EventManager.h"
#include "runtime/content/ArchiveCache.h"
#include "runtime/content/Manifest.h"
#include "runtime/content/Sha256.h"
#include "runtime/core/Application.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/PlayerPrefs.h"
#include "tests/runtime/content/ContentTestSupport.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/World.h"

namespace sushi::testing {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

inline fs::path MakeTempDir(const char* what) {
    std::string tmpl = (fs::temp_directory_path() / (std::string("sushi-") + what + "-XXXXXX")).string();
    if (char* d = ::mkdtemp(tmpl.data())) return d;
    return {};
}

inline std::string SceneJson(const std::string& scene, const std::string& root) {
    return R"({"name":")" + scene + R"(","children":[{"name":")" + root + R"("}]})";
}

// The folder a content server serves: <root>/quillamber/assets/v6/Linux/.
class ServerContent {
public:
    ServerContent() : root(MakeTempDir("server")) {}
    ~ServerContent() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path Dir() const { return root / "quillamber" / "assets" / "v6" / "Linux"; }

    // Writes an archive (replacing one of that name) and lists it; Publish writes the manifest.
    void Put(const std::string& name, const Files& files, std::vector<std::string> deps = {}) {
        std::string zip = MakeZip(files);
        rt::WriteFileAtomic(Dir() / name, zip);
        auto digest = rt::Sha256::Of(zip);
        rt::ManifestEntry e{name, rt::Hash128::FromBytes(digest.data()), zip.size(), rt::Sha256::ToHex(digest),
                            std::move(deps)};
        for (auto& old : entries)
            if (old.name == name) {
                old = e;
                return;
            }
        entries.push_back(e);
    }
    void Publish() {
        rt::Manifest m(entries, "Linux");
        rt::WriteFileAtomic(Dir() / "Linux", MakeZip({{rt::Manifest::kEntryName, m.ToJson()}}));
    }
    const rt::ManifestEntry* Find(const std::string& name) const {
        for (const auto& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }

    // The game's usual shape: a scene with a sounds dependency, a variant archive, the data.
    void Standard(const std::string& counterRoot = "CounterRoot") {
        Put("counter_audios", {{"clips/bell.txt", "ding"}});
        Put("counter_scene", {{"Counter.json", SceneJson("Counter", counterRoot)}, {"meshes/pad.bin", Pad(40000, 1)}},
            {"counter_audios"});
        for (const char* v : {"ld", "sd", "hd"})
            Put(std::string("nigiri_scene.") + v, {{"Nigiri.json", SceneJson("Nigiri", std::string("Nigiri_") + v)}});
        Put("data", {{"master.sqlite", std::string("SQLite format 3\0tables", 22)}});
        Publish();
    }

    static std::string Pad(size_t n, unsigned seed) {
        // xorshift: bytes a zip cannot squeeze, so sizes on the wire are what they seem
        std::string pad(n, '\0');
        uint64_t x = 88172645463325252ull + seed;
        for (auto& c : pad) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            c = static_cast<char>(x);
        }
        return pad;
    }

    fs::path root;
    std::vector<rt::ManifestEntry> entries;
};

// One run of the game over `dataDir`, with the content base URL given as on the command line.
class Launch {
public:
    Launch(const fs::path& dataDir, const std::string& contentUrl) {
        rt::DataDirectory::Set(dataDir);
        rt::CommandLine::Set("content-url", contentUrl);
        // A splash that only starts the launch's update and a start scene that only stands
        // there: the content code on its own, with no menu moving the app by itself.
        auto& scenes = world.engine().Scenes();
        scenes.RegisterBuiltIn(static_cast<int>(AppConst::SceneType::SplashScene), "Splash", [](rt::Scene& s) {
            rt::GameObject::Create("Splash", &s);
            LaunchContentUpdate::AddTo(s);
            return true;
        });
        scenes.RegisterBuiltIn(static_cast<int>(AppConst::SceneType::StartScene), "Start", [](rt::Scene& s) {
            rt::GameObject::Create("Start", &s);
            return true;
        });
        world.Boot();
        EventManager::Instance()->StartListening<bool>(AppConst::EVENT_ASSET_BUNDLE_UPDATING_FINISHED,
                                                       [this](bool isError) { finished.push_back(isError); });
    }

    // Steps frames (with a short real pause: the server is a real thread) until `pred`.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }

    // Runs one whole content update; false when it never ended.
    bool Update() {
        const size_t before = finished.size();  // a skipped update ends at once
        if (!AssetBundleUpdateManager::Instance()->StartUpdateAssetBundle()) return false;
        return RunUntil([&] { return finished.size() > before; });
    }

    static rt::ArchiveCache* Cache() { return AssetBundleUtils::GetCacheByPath("main"); }
    static int LocalVersion() { return rt::PlayerPrefs::GetInt(AppConst::PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN, 0); }
    static std::string Variant() { return DeviceUtils::ScreenVariantName(DeviceUtils::GetScreenVariant()); }

    rt::testing::World world;
    std::vector<bool> finished;
};

}  // namespace sushi::testing
