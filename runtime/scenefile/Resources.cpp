/*
 * Loads built-in assets from a folder through an asset source that is kept as a service of the
 * current engine. An asynchronous request is queued with the frame it was made on; a PreUpdate
 * hook polls the queue, and the load itself runs synchronously inside that poll. The folder
 * setting is shared by the whole process while source and queue belong to an engine, so State
 * hands the folder to the source again on each access. Scene builders read their text from the
 * same source and pass it on for the assets the scene refers to.
 */
#include "runtime/scenefile/Resources.h"

#include <optional>

#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"

#ifndef SUSHI_DEFAULT_RESOURCES_DIR
#define SUSHI_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace rt {

// Per engine: the folder source with its cache, and the requests not yet done.
struct ResourcesState : EngineService {
    FolderAssetSource source{"resources", Resources::Folder()};
    std::vector<std::shared_ptr<ResourceRequest>> pending;

    void Poll() {
        if (pending.empty()) return;
        const int64_t frame = Time::frameCount();
        // Ready requests leave the queue before any load or callback runs, since a callback may
        // call LoadAsync and grow pending while it is being walked.
        std::vector<std::shared_ptr<ResourceRequest>> ready;
        for (auto it = pending.begin(); it != pending.end();) {
            // A request made on frame 10 is passed over by a poll on frame 10 and served on frame
            // 11.
            if ((*it)->_frame < frame) {
                ready.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& r : ready) {
            r->_asset.assign(Resources::Load(r->_path, *r->_target));
            r->_done = true;
            // With _done set and the list moved out, a callback that calls OnCompleted again runs
            // its function at once instead of changing the list being walked.
            auto callbacks = std::move(r->_callbacks);
            r->_callbacks.clear();
            for (auto& cb : callbacks) cb(*r);
        }
    }
};

namespace {

std::optional<std::filesystem::path>& FolderSetting() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

ResourcesState& State() {
    auto& s = Engine::Current().Service<ResourcesState>();
    s.source.set_root(Resources::Folder());
    return s;
}

RT_ENGINE_MODULE("resources", [](Engine& e) {
    e.AddHook(Phase::PreUpdate, [] {
        if (auto* s = Engine::Current().FindService<ResourcesState>()) s->Poll();
    });
});

const bool kReset = Application::AddResetHook([] { FolderSetting().reset(); });

}  // namespace

Object* ResourceRequest::asset() const { return _asset.object(); }

void ResourceRequest::OnCompleted(std::function<void(ResourceRequest&)> fn) {
    if (_done)
        fn(*this);
    else
        _callbacks.push_back(std::move(fn));
}

std::filesystem::path Resources::DefaultFolder() { return SUSHI_DEFAULT_RESOURCES_DIR; }

std::filesystem::path Resources::Folder() {
    (void)kReset;
    if (FolderSetting()) return *FolderSetting();
    if (auto opt = CommandLine::Get("resources"); opt && !opt->empty()) return *opt;
    return DefaultFolder();
}

void Resources::SetFolder(std::filesystem::path folder) {
    if (folder.empty())
        FolderSetting().reset();
    else
        FolderSetting() = std::move(folder);
}

Object* Resources::Load(std::string_view path, const RefTarget& target) {
    Object* o = State().source.TryLoad(path, target);
    if (!o) Log::Debug("Resources: nothing at '{}'", path);
    return o;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, const RefTarget& target) {
    auto r = std::make_shared<ResourceRequest>();
    r->_path = std::string(path);
    // Only the address is kept, so the target must live until the request is done.
    r->_target = &target;
    r->_frame = Time::frameCount();
    // The queue shares ownership, so the request completes even if the caller drops its pointer.
    State().pending.push_back(r);
    return r;
}

AssetSource& Resources::Source() { return State().source; }

void Resources::UnloadAll() { State().source.UnloadAll(); }

SceneBuilder Resources::SceneFromFile(std::string sceneName) {
    return [sceneName = std::move(sceneName)](Scene&) {
        std::string path = "scenes/" + sceneName + ".json";
        // Looked up when the builder runs, so the engine current at that moment decides the
        // source.
        AssetSource& source = Source();
        std::optional<std::string> bytes = source.Contains(path) ? source.Read(path) : std::nullopt;
        if (!bytes) {
            Log::Error("Resources: scene file {} not found in {}", path, Folder().string());
            return false;
        }
        return SceneFile::LoadScene(*bytes, path, &source);
    };
}

void Resources::RegisterBuiltInScenes(const std::vector<std::string>& names) {
    auto& scenes = Engine::Current().Scenes();
    for (size_t i = 0; i < names.size(); ++i) scenes.RegisterBuiltIn(static_cast<int>(i), names[i], SceneFromFile(names[i]));
}

}  // namespace rt
