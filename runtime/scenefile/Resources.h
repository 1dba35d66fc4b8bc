#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Fields.h"
#include "runtime/scene/Scene.h"

namespace rt {

class AssetSource;

// A built-in resource asked for asynchronously: done on a later frame, before that frame's Update.
class ResourceRequest {
public:
    const std::string& path() const { return _path; }
    bool isDone() const { return _done; }
    // The asset, or null when there is none at the path (also once done).
    Object* asset() const;
    template <typename T>
    T* As() const {
        return static_cast<T*>(asset());
    }
    // Called when done (at once when already done).
    void OnCompleted(std::function<void(ResourceRequest&)> fn);

private:
    friend class Resources;
    friend struct ResourcesState;
    std::string _path;
    const RefTarget* _target = nullptr;
    int64_t _frame = 0;
    bool _done = false;
    RefBase _asset;
    std::vector<std::function<void(ResourceRequest&)>> _callbacks;
};

// The app's built-in resources: a folder of files by content path ("Texts/LocalizedData",
// "SpriteAtlases/Start.hd", "scenes/Splash.json"), loaded through the asset loaders and kept
// per engine. Paths may leave out the extension.
class Resources {
public:
    // The folder: what SetFolder gave, else the "--resources" option, else <build dir>/resources.
    static std::filesystem::path Folder();
    static void SetFolder(std::filesystem::path folder);  // empty: back to the default
    static std::filesystem::path DefaultFolder();

    // Null (a debug line) when nothing of that type is at the path.
    static Object* Load(std::string_view path, const RefTarget& target);
    template <typename T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, RefTargetOf<T>()));
    }
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, const RefTarget& target);
    template <typename T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return LoadAsync(path, RefTargetOf<T>());
    }

    // The current engine's source of built-in resources (for scene files that refer to them).
    static AssetSource& Source();
    static void UnloadAll();

    // A builder that builds "scenes/<name>.json" of the resources when the scene loads.
    static SceneBuilder SceneFromFile(std::string sceneName);
    // Registers build index i of the current engine as the scene file of names[i].
    static void RegisterBuiltInScenes(const std::vector<std::string>& names);
};

}  // namespace rt
