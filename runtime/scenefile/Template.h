#pragma once
#include <string>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"
#include "runtime/scenefile/JsonValue.h"

namespace rt {

class AssetSource;
class GameObject;
class Transform;

// A template (prefab) file loaded as an asset: its parsed document, built into a detached object
// tree on first use. Scene files that place the template build from the document directly.
class Template : public Object {
public:
    Template(std::string sourceName, scenefile::JsonDocument document, AssetSource* source);
    ~Template() override;

    const std::string& sourceName() const { return _sourceName; }
    scenefile::JsonValue document() const { return _document.root(); }
    AssetSource* source() const { return _source; }

    // The detached tree (never awake), to instantiate or to be referred to; null when the
    // document is refused (logged).
    GameObject* Root();
    // The tree when it has been built, without building it.
    GameObject* BuiltRoot() const;
    // A live copy in the scene being built or the active scene.
    GameObject* Instantiate(Transform* parent = nullptr);

private:
    std::string _sourceName;
    scenefile::JsonDocument _document;
    AssetSource* _source;
    Ref<GameObject> _root;
    bool _building = false;
};

}  // namespace rt
