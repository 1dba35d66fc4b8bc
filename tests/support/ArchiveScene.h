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
#include "tests/support/World.h"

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

// Loads `sceneName` (as the first scene) and runs frames, at most `maxFrames`, until an object of
// type T is alive: that object, or nullptr.
template <typename T>
T* LoadSceneUntilAlive(World& world, const std::string& sceneName, int maxFrames = 30) {
    SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Initial);
    T* found = nullptr;
    world.RunUntil([&] {
        auto all = Object::FindAllOfType<T>();
        found = all.empty() ? nullptr : all.front();
        return found != nullptr;
    }, maxFrames);
    return found;
}

// The world's last log line, to say why a scene did not come up.
inline std::string LastLogLine(World& world) {
    return world.log().Lines().empty() ? "" : world.log().Lines().back().text;
}

}  // namespace rt::testing
