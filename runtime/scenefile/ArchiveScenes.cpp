#include "runtime/scenefile/ArchiveScenes.h"

#include "runtime/core/Log.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/SceneFile.h"

namespace rt {

ArchiveAssetSource::ArchiveAssetSource(std::shared_ptr<Archive> archive)
    : AssetSource("archive " + archive->name()), _archive(std::move(archive)) {}

bool ArchiveAssetSource::Contains(const std::string& path) const { return _archive->Contains(path); }

std::optional<std::string> ArchiveAssetSource::Read(const std::string& path) const {
    if (!_archive->isOpen()) return std::nullopt;
    return _archive->Read(path);
}

AssetSource& ArchiveScenes::Add(std::shared_ptr<Archive> archive) {
    auto& self = Engine::Current().Service<ArchiveScenes>();
    Remove(archive->name());
    self._open.push_back(std::make_unique<ArchiveAssetSource>(std::move(archive)));
    return *self._open.back();
}

void ArchiveScenes::Remove(const std::string& archiveName) {
    auto& self = Engine::Current().Service<ArchiveScenes>();
    for (auto it = self._open.begin(); it != self._open.end(); ++it)
        if ((*it)->archive()->name() == archiveName) {
            self._closed.push_back(std::move(*it));
            self._open.erase(it);
            return;
        }
}

AssetSource* ArchiveScenes::SourceOf(const std::string& archiveName) {
    auto& self = Engine::Current().Service<ArchiveScenes>();
    for (auto& s : self._open)
        if (s->archive()->name() == archiveName) return s.get();
    return nullptr;
}

SceneBuilder ArchiveScenes::Find(const std::string& sceneName) {
    for (auto it = _open.rbegin(); it != _open.rend(); ++it) {
        ArchiveAssetSource& source = **it;
        auto entry = source.archive()->SceneEntry(sceneName);
        if (!entry) continue;
        auto bytes = source.archive()->Read(*entry);
        if (!bytes) return {};
        return FromSceneFile(std::move(*bytes), source.archive()->name() + "/" + *entry, source);
    }
    return {};
}

void InstallArchiveScenes(Engine& engine) {
    auto& self = engine.Service<ArchiveScenes>();
    engine.Scenes().SetProvider([&self](const std::string& name) { return self.Find(name); });
}

namespace {
RT_ENGINE_MODULE("ArchiveScenes", InstallArchiveScenes);
}  // namespace

}  // namespace rt
