#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/SceneFile.h"

namespace rt::testing {

// Opens baked archives ({file, archive name}, dependencies first) and lets the engine build the
// scene `sceneName` of the last one from its scene file, as the game's loader would. False when
// an archive is missing.
inline bool UseArchiveScene(Engine& engine, std::initializer_list<std::pair<const char*, const char*>> archives,
                            const std::string& sceneName) {
    std::string last;
    for (auto [file, name] : archives) {
        auto archive = Archive::OpenFile(ContentPaths::BakedContentDir() / ContentPaths::kPlatformFolder / file, name);
        if (!archive) return false;
        ArchiveScenes::Add(archive);
        last = name;
    }
    engine.Scenes().SetProvider([last, sceneName](const std::string& name) -> SceneBuilder {
        auto* source = dynamic_cast<ArchiveAssetSource*>(ArchiveScenes::SourceOf(last));
        if (!source || name != sceneName) return {};
        auto entry = source->archive()->SceneEntry(name);
        if (!entry) return {};
        auto bytes = source->archive()->Read(*entry);
        if (!bytes) return {};
        return FromSceneFile(std::move(*bytes), last + "/" + *entry, *source);
    });
    return true;
}

}  // namespace rt::testing
