/*
 * Makes the scenes in open content archives loadable by name and releases an archive's assets once
 * they are out of use. InstallArchiveScenes connects Find and Prefetch to the engine's scene
 * manager. Add puts a source in _open, Remove moves it to _closed with its loaded assets, and
 * UnloadUnused later drops the closed sources that nothing outside them refers to.
 */
#include "runtime/scenefile/ArchiveScenes.h"

#include "runtime/core/Log.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/SceneFile.h"
#include "runtime/scenefile/Template.h"
#include "runtime/scenefile/UnusedAssets.h"

#include <unordered_map>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"

namespace rt {

// The base class is initialised first, so the name is read before the pointer is moved into
// _archive.
ArchiveAssetSource::ArchiveAssetSource(std::shared_ptr<Archive> archive)
    : AssetSource("archive " + archive->name()), _archive(std::move(archive)) {}

bool ArchiveAssetSource::Contains(const std::string& path) const { return _archive->Contains(path); }

// Nothing can be read once the archive is closed; assets loaded earlier are not affected.
std::optional<std::string> ArchiveAssetSource::Read(const std::string& path) const {
    if (!_archive->isOpen()) return std::nullopt;
    return _archive->Read(path);
}

// An open archive of the same name is moved to _closed first, so open names stay unique. The
// returned reference survives growth of _open, which holds pointers.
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
            // The source is kept, not deleted, because live objects may still use its assets.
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

namespace {

// An asset and, for a template, every object of its tree, as belonging to source `index`.
void MarkOwned(Object* asset, size_t index, std::unordered_map<const Object*, size_t>& owner) {
    owner[asset] = index;
    auto* t = dynamic_cast<Template*>(asset);
    GameObject* root = t ? t->BuiltRoot() : nullptr;
    std::vector<GameObject*> todo;
    if (root) todo.push_back(root);
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        owner[g] = index;
        for (Component* c : g->components()) owner[c] = index;
        for (Transform* child : g->transform()->children()) todo.push_back(child->gameObject());
    }
}

}  // namespace

size_t ArchiveScenes::UnloadUnused() {
    if (!Engine::HasCurrent()) return 0;
    auto* self = Engine::Current().FindService<ArchiveScenes>();
    if (!self || self->_closed.empty()) return 0;
    std::unordered_map<const Object*, size_t> owner;
    for (size_t i = 0; i < self->_closed.size(); ++i)
        for (Object* asset : self->_closed[i]->LoadedAssets()) MarkOwned(asset, i, owner);
    // A reference from inside a source's own assets (a template's mesh) does not keep it.
    std::vector<bool> used(self->_closed.size(), false);
    // Looks at each live object and marks a closed source as used when the reference comes from
    // outside it. If a template of closed B uses a mesh of closed A, A is kept in this call even
    // when B is freed, and can go in the next one.
    for (size_t slot = 0, n = ObjectTable::Capacity(); slot < n; ++slot) {
        Object* o = ObjectTable::At(slot);
        if (!o || o->IsDestroyed()) continue;
        auto from = owner.find(o);
        WalkReferences(*o, [&](Object* target) {
            auto to = owner.find(target);
            if (to != owner.end() && (from == owner.end() || from->second != to->second)) used[to->second] = true;
        });
    }
    size_t freed = 0;
    // Runs backwards so that erasing does not shift the entries still to be checked against used.
    // With used = {true, false, false}, 2 goes, then 1, and 0 stays.
    for (size_t i = self->_closed.size(); i-- > 0;) {
        if (used[i]) continue;
        Log::Debug("ArchiveScenes: released what {} loaded ({} assets)", self->_closed[i]->archive()->name(),
                   self->_closed[i]->loadedCount());
        self->_closed.erase(self->_closed.begin() + static_cast<long>(i));
        ++freed;
    }
    return freed;
}

// Searches from the newest archive back. If the chosen entry cannot be read, the result is an
// empty builder, which Resolve takes as not found; older archives are not tried.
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

void ArchiveScenes::Prefetch(const std::string& sceneName) {
    // The archive that Find will choose: a scene's archive holds what the scene is made of.
    for (auto it = _open.rbegin(); it != _open.rend(); ++it) {
        const std::shared_ptr<Archive>& archive = (*it)->archive();
        if (!archive->SceneEntry(sceneName)) continue;
        // Asks for all entries, not just the scene file.
        archive->Prefetch(archive->Entries());
        return;
    }
}

// Both callbacks hold the service by reference, so it must live as long as the scene manager may
// call them.
void InstallArchiveScenes(Engine& engine) {
    auto& self = engine.Service<ArchiveScenes>();
    engine.Scenes().SetProvider([&self](const std::string& name) { return self.Find(name); });
    engine.Scenes().SetPrefetcher([&self](const std::string& name) { self.Prefetch(name); });
}

namespace {
RT_ENGINE_MODULE("ArchiveScenes", InstallArchiveScenes);
}  // namespace

}  // namespace rt
