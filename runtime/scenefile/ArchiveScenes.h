#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/content/Archive.h"
#include "runtime/core/Engine.h"
#include "runtime/scene/Scene.h"
#include "runtime/scenefile/AssetSource.h"

namespace rt {

// The assets of one content archive, read from its zip and kept after the archive closes.
class ArchiveAssetSource : public AssetSource {
public:
    explicit ArchiveAssetSource(std::shared_ptr<Archive> archive);
    bool Contains(const std::string& path) const override;
    std::optional<std::string> Read(const std::string& path) const override;
    const std::shared_ptr<Archive>& archive() const { return _archive; }

private:
    std::shared_ptr<Archive> _archive;
};

// The scenes of the open archives, by name: SceneManager::LoadSceneAsync("Counter") finds the
// scene file in whichever open archive holds it, single or additive, through the usual
// notifications. One per engine.
class ArchiveScenes : public EngineService {
public:
    // Makes an archive's scenes loadable; the newest archive wins when two hold one name.
    static AssetSource& Add(std::shared_ptr<Archive> archive);
    // Its scenes can no longer be loaded; what was built from it stays.
    static void Remove(const std::string& archiveName);
    static AssetSource* SourceOf(const std::string& archiveName);
    // Frees the assets of each removed archive that nothing alive outside them refers to any
    // more; the number of archives freed (UnloadUnusedAssets).
    static size_t UnloadUnused();

private:
    SceneBuilder Find(const std::string& sceneName);
    void Prefetch(const std::string& sceneName);
    std::vector<std::unique_ptr<ArchiveAssetSource>> _open;
    std::vector<std::unique_ptr<ArchiveAssetSource>> _closed;  // their assets may still be in use
    friend void InstallArchiveScenes(Engine&);
};

void InstallArchiveScenes(Engine& engine);

}  // namespace rt
