#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene/Scene.h"
#include "runtime/scenefile/JsonValue.h"

namespace rt {

class AssetSource;
class GameObject;

// Scene and template files (JSON; the format is described in SceneFiles.md beside this file).
// Building makes every object with activation deferred, sets the fields, wires the references,
// and only then lets the lifecycle run. A file that cannot be built is refused with one log line
// "<file>: <JSON pointer>: <why>" and leaves no object behind.
class SceneFile {
public:
    // Builds a scene file's root objects into the scene being built (else the active scene).
    static bool LoadScene(std::string_view text, const std::string& sourceName, AssetSource* assets,
                          std::vector<GameObject*>* roots = nullptr);
    // Builds a template file's object tree: detached (never awake) or live in the target scene.
    static GameObject* LoadTemplate(std::string_view text, const std::string& sourceName, AssetSource* assets,
                                    bool detached = true);
    static GameObject* BuildTemplate(const scenefile::JsonValue& document, const std::string& sourceName,
                                     AssetSource* assets, bool detached);

    // Parses, logging "<file>: /: malformed JSON ..." when it is not JSON.
    static bool Parse(std::string_view text, const std::string& sourceName, scenefile::JsonDocument& out);

    // Writes objects back in the same format. Template instances come out expanded; references
    // to objects outside what is written, and components that cannot be made by name, are left
    // out with a warning.
    static nlohmann::ordered_json SaveSceneJson(const std::vector<GameObject*>& roots, const std::string& name);
    static nlohmann::ordered_json SaveTemplateJson(const GameObject* root);
    static std::string SaveScene(const Scene& scene);
    static std::string SaveScene(const std::vector<GameObject*>& roots, const std::string& name);
    static std::string SaveTemplate(const GameObject* root);
};

// A scene builder for SceneManagerState::RegisterBuiltIn or a SceneProvider, from a scene file's
// bytes. `assets` must outlive the builder.
SceneBuilder FromSceneFile(std::string bytes, std::string sourceName, AssetSource& assets);

}  // namespace rt
