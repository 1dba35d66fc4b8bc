/*
 * Keeps a parsed template document and builds its detached tree on the first call to Root, which
 * later calls reuse. Instantiate copies that tree, so the JSON is not built again for each copy.
 */
#include "runtime/scenefile/Template.h"

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/scenefile/SceneFile.h"

namespace rt {

Template::Template(std::string sourceName, scenefile::JsonDocument document, AssetSource* source)
    : _sourceName(std::move(sourceName)), _document(std::move(document)), _source(source) {
    set_name(_sourceName);
}

Template::~Template() {
    // The detached tree belongs to the engine; an engine already gone took it along.
    if (Engine::HasCurrent())
        if (GameObject* root = _root.get()) Engine::Current().Destroy(root);
}

GameObject* Template::Root() {
    if (GameObject* root = _root.get()) return root;
    // Set when building this tree leads back here before _root is assigned; without it the calls
    // would recurse endlessly.
    if (_building) {
        Log::Error("{}: /: the template refers to itself", _sourceName);
        return nullptr;
    }
    _building = true;
    // A refused build leaves _root null, so the next call tries again.
    _root = SceneFile::BuildTemplate(_document.root(), _sourceName, _source, true);
    _building = false;
    return _root.get();
}

GameObject* Template::BuiltRoot() const { return _root.get(); }

GameObject* Template::Instantiate(Transform* parent) {
    GameObject* root = Root();
    if (!root) return nullptr;
    GameObject* copy = rt::Instantiate(root, parent, false);
    if (copy) copy->set_name(root->name());
    return copy;
}

}  // namespace rt
