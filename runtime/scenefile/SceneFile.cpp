/*
 * Turns JSON text into object trees, live or detached, and writes such trees back as JSON. Loading
 * runs a Builder inside BuildOrUndo: the first pass creates objects and sets plain values, queuing
 * the fields that hold references, and WireReferences then resolves that queue through Resolve. A
 * refusal is thrown as FileError from wherever it is found, logged once and undone with
 * DestroyAll. Each document read gets its own Scope, which decides where its paths start. Saving
 * uses a Writer, which indexes the paths of the whole tree before writing, so that a reference can
 * name an object written later.
 */
#include "runtime/scenefile/SceneFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/FieldJson.h"
#include "runtime/scenefile/JsonRead.h"
#include "runtime/scenefile/Template.h"

namespace rt {

using scenefile::FileError;
using scenefile::JsonDocument;
using scenefile::JsonValue;
using scenefile::JsonFieldReader;
using scenefile::JsonPointer;
using scenefile::ojson;
using scenefile::PointerScope;

namespace {

// Bounds the recursion through BuildInstance: 16 templates may be open inside one another, and a
// 17th is refused.
constexpr int kMaxTemplateDepth = 16;

// The objects one document's paths are relative to: a scene's roots, or a template's root.
struct Scope {
    std::string source;
    bool rooted = false;  // template: paths start below roots[0], "" is the root itself
    // For a template this is filled only after its whole tree is built, so paths can be looked up
    // only once building is over.
    std::vector<GameObject*> roots;
};

// A field set from a document; references are wired once every object exists.
struct FieldApply {
    Component* component;
    const FieldInfo* field;
    JsonValue value;
    JsonPointer pointer;
    // The file the value was written in. For an override that is the file holding the override,
    // not the template that made the component, so paths in the value start from the former.
    const Scope* scope;
    // Marks an entry replaced by a later write to the same field. It stays in the list because
    // _lastApply stores positions in that list.
    bool superseded = false;
};

// Shortens a type name for messages by dropping everything up to the last "::", so "rt::Template"
// becomes "Template".
std::string TypeName(const RefTarget& t) {
    std::string n = DemangledName(t.type);
    if (auto colon = n.rfind("::"); colon != std::string::npos) n = n.substr(colon + 2);
    return n;
}

// Without a rooted scope, the first path segment picks a root and the rest is searched below it:
// "Enemy/Arm/Hand" finds the root "Enemy", then "Arm/Hand" under its transform. Only the first
// root of that name is tried, even if a second one has the path. Returns null when nothing
// matches.
GameObject* FindInScope(const Scope& s, std::string_view path) {
    if (s.rooted) {
        if (s.roots.empty()) return nullptr;
        Transform* t = s.roots[0]->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : s.roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        Transform* t = r->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    return nullptr;
}

// Matches the exact type by address, so a component of a derived type is not found. With several
// of the same type the first one wins.
Component* FindComponent(GameObject* go, const ComponentType& type) {
    for (Component* c : go->components())
        if (&c->type() == &type) return c;
    return nullptr;
}

class Builder : public scenefile::RefResolver {
public:
    Builder(AssetSource* assets, bool detached) : _assets(assets), _detached(detached) {}

    // Scopes are allocated one by one because nested templates add more while callers still hold a
    // reference, and queued fields keep pointers to them until wiring.
    Scope& NewScope(std::string source, bool rooted) {
        _scopes.push_back(std::make_unique<Scope>());
        _scopes.back()->source = std::move(source);
        _scopes.back()->rooted = rooted;
        return *_scopes.back();
    }

    void BuildScene(const JsonValue& doc, Scope& scope) {
        JsonPointer ptr;
        if (!doc.is_object()) Fail(scope, ptr, "expected a scene: {\"name\": ..., \"children\": [...]}");
        CheckKeys(doc, {"name", "children"}, scope, ptr);
        // The name is only checked for its type here; nothing is renamed.
        if (auto name = doc.find("name"); name && !name->is_string()) {
            PointerScope p(ptr, "name");
            Fail(scope, ptr, "expected a string");
        }
        ForEach(doc, "children", scope, ptr, [&](const JsonValue& child, JsonPointer& p) {
            scope.roots.push_back(BuildObject(child, nullptr, scope, p));
        });
    }

    GameObject* BuildRoot(const JsonValue& doc, Scope& scope) {
        JsonPointer ptr;
        GameObject* root = BuildObject(doc, nullptr, scope, ptr);
        scope.roots = {root};
        return root;
    }

    // Runs after all objects of all nested templates exist, so a reference may point forward or
    // into an instance. The reader calls back into Resolve, which takes the file to search from
    // _resolving.
    void WireReferences() {
        for (auto& a : _applies) {
            if (a.superseded) continue;
            _resolving = a.scope;
            JsonFieldReader r(JsonFieldReader::Pass::References, a.value, a.scope->source, a.pointer, this);
            a.field->visit(a.component, r);
        }
        _resolving = nullptr;
    }

    // Removes every object made; none of them has woken up.
    void DestroyAll() {
        // Only parentless objects are listed in _made, and their children go with them. The
        // destroys are processed at once, so nothing is left waiting when the load returns.
        Engine& e = Engine::Current();
        for (auto& r : _made)
            if (GameObject* go = r.get()) e.Destroy(go);
        e.ProcessDestroys();
        _made.clear();
    }

    std::vector<GameObject*> Made() const {
        std::vector<GameObject*> out;
        for (auto& r : _made)
            if (GameObject* go = r.get()) out.push_back(go);
        return out;
    }

    // Returns an empty string once ref is set or cleared, otherwise the reason for the refusal.
    std::string Resolve(const JsonValue& value, RefBase& ref, const RefTarget& target) override;

private:
    [[noreturn]] static void Fail(const Scope& s, const JsonPointer& p, const std::string& why) {
        throw FileError{s.source, p.str(), why};
    }

    // Refuses keys outside the allowed list, so a misspelt key is reported rather than ignored.
    static void CheckKeys(const JsonValue& j, std::initializer_list<const char*> allowed, const Scope& s,
                          const JsonPointer& p) {
        j.ForEachMember([&](std::string_view key, const JsonValue&) {
            bool ok = false;
            for (const char* a : allowed)
                if (key == a) ok = true;
            if (!ok) {
                // The pointer is copied so the message can name the offending key while the
                // caller's pointer stays as it was.
                JsonPointer at = p;
                at.Push(std::string(key));
                Fail(s, at, fmt::format("unknown key '{}'", key));
            }
        });
    }

    // A missing list counts as empty, but a value of another type is refused. While f runs, p
    // already ends in the key and index, which is how nested calls build up a pointer such as
    // /children/2/components/0/type.
    template <typename F>
    static void ForEach(const JsonValue& j, const char* key, const Scope& s, JsonPointer& p, F&& f) {
        std::optional<JsonValue> list = j.find(key);
        if (!list) return;
        PointerScope ps(p, key);
        if (!list->is_array()) Fail(s, p, "expected a list");
        list->ForEachItem([&](size_t i, const JsonValue& item) {
            PointerScope pi(p, i);
            f(item, p);
        });
    }

    // Tells an absent key (nullopt) from a present one of the wrong type, which is refused, null
    // included.
    static std::optional<std::string> String(const JsonValue& j, const char* key, const Scope& s, JsonPointer& p) {
        std::optional<JsonValue> v = j.find(key);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            PointerScope ps(p, key);
            Fail(s, p, "expected a string");
        }
        return std::string(v->get_string());
    }

    // An object with a parent is created detached in either mode and joins its parent's tree
    // through SetParent. Only parentless ones are remembered for DestroyAll, since destroying a
    // root takes its subtree along.
    GameObject* NewObject(const std::string& name, Transform* parent) {
        GameObject* go = (_detached || parent) ? GameObject::CreateDetached(name) : GameObject::Create(name);
        if (parent)
            go->transform()->SetParent(parent, false);
        else
            _made.emplace_back(go);
        return go;
    }

    // Recurses through ApplyObject for children and through BuildInstance for templates. The
    // object is created before its contents are read, so a later refusal relies on DestroyAll to
    // remove it.
    GameObject* BuildObject(const JsonValue& j, Transform* parent, const Scope& scope, JsonPointer& ptr) {
        if (!j.is_object()) Fail(scope, ptr, "expected an object");
        if (j.contains("template")) return BuildInstance(j, parent, scope, ptr);
        CheckKeys(j, {"name", "tag", "layer", "active", "transform", "components", "children"}, scope, ptr);
        std::optional<std::string> name = String(j, "name", scope, ptr);
        GameObject* go = NewObject(name ? *name : std::string("GameObject"), parent);
        ApplyObject(go, j, scope, ptr);
        return go;
    }

    // Builds the template's document under the same parent, then applies the instance's own keys
    // on top, and the overrides last. The root of a template may itself be an instance, in which
    // case this nests.
    GameObject* BuildInstance(const JsonValue& j, Transform* parent, const Scope& scope, JsonPointer& ptr) {
        CheckKeys(j, {"template", "name", "tag", "layer", "active", "transform", "components", "children", "overrides"},
                  scope, ptr);
        // BuildObject comes here only when the key is present, so the optional holds a value; a
        // non-string has already been refused inside String.
        const std::string path = *String(j, "template", scope, ptr);
        Template* t = nullptr;
        {
            PointerScope at(ptr, "template");
            if (!_assets) Fail(scope, ptr, fmt::format("template '{}': no asset source to load it from", path));
            // The cast is unchecked: TryLoad has to return either null or an object of the
            // requested target type.
            t = static_cast<Template*>(_assets->TryLoad(path, RefTargetOf<Template>()));
            if (!t) Fail(scope, ptr, fmt::format("template '{}' is missing or unreadable", path));
            // _expanding holds the templates now being built, outermost first. If B contains A and
            // A contains B again, the second B is found in the list and refused instead of
            // recursing. Using one template twice side by side is fine, because it is popped in
            // between.
            if (std::find(_expanding.begin(), _expanding.end(), t) != _expanding.end())
                Fail(scope, ptr, fmt::format("template '{}' contains itself", path));
            if (_expanding.size() >= kMaxTemplateDepth) Fail(scope, ptr, "templates nest too deep");
        }
        // The template's own values and references are read in its own file's terms.
        Scope& inner = NewScope(t->sourceName(), true);
        _expanding.push_back(t);
        JsonPointer innerPtr;
        GameObject* root = BuildObject(t->document(), parent, inner, innerPtr);
        _expanding.pop_back();
        // References written inside the template look from this root. They are resolved only in
        // WireReferences, so setting it after the build is early enough.
        inner.roots = {root};
        if (std::optional<std::string> name = String(j, "name", scope, ptr)) {
            root->set_name(*name);
            // Components carry a name of their own, so each is renamed along with the object.
            for (Component* c : root->components()) c->set_name(*name);
        }
        // Uses the outer scope, because these values were written in the instancing file. Keys
        // left out keep the template's value, while listed components and children are added to
        // those the template made.
        ApplyObject(root, j, scope, ptr);
        // Comes after ApplyObject, so an override can also reach components and children the
        // instance has just added.
        ForEach(j, "overrides", scope, ptr, [&](const JsonValue& o, JsonPointer& p) { Override(root, o, scope, p); });
        return root;
    }

    void ApplyObject(GameObject* go, const JsonValue& j, const Scope& scope, JsonPointer& ptr) {
        if (std::optional<std::string> tag = String(j, "tag", scope, ptr)) go->set_tag(*tag);
        if (auto it = j.find("layer")) {
            PointerScope p(ptr, "layer");
            // The integer test comes first so that get_int64 is called only on an integer. The
            // range is tested at 64 bits, before narrowing: 4294967297 would otherwise turn into
            // layer 1.
            if (!it->is_number_integer() || it->get_int64() < 0 || it->get_int64() > 31)
                Fail(scope, ptr, "expected a layer number 0-31");
            go->set_layer(static_cast<int>(it->get_int64()));
        }
        if (auto it = j.find("transform")) ApplyTransform(go->transform(), *it, scope, ptr);
        ForEach(j, "components", scope, ptr, [&](const JsonValue& c, JsonPointer& p) { AddComponent(go, c, scope, p); });
        ForEach(j, "children", scope, ptr,
                [&](const JsonValue& c, JsonPointer& p) { BuildObject(c, go->transform(), scope, p); });
        // Applied last, when the object's components and children are already in place.
        if (auto it = j.find("active")) {
            PointerScope p(ptr, "active");
            if (!it->is_boolean()) Fail(scope, ptr, "expected true or false");
            go->SetActive(it->get_bool());
        }
    }

    // Sets only the parts that are given, so an instance with just a position keeps the template's
    // rotation and scale.
    void ApplyTransform(Transform* t, const JsonValue& j, const Scope& scope, JsonPointer& ptr) {
        PointerScope p(ptr, "transform");
        if (!j.is_object()) Fail(scope, ptr, "expected {\"position\": ..., \"rotation\": ..., \"scale\": ...}");
        CheckKeys(j, {"position", "rotation", "scale"}, scope, ptr);
        if (auto it = j.find("position")) {
            PointerScope q(ptr, "position");
            t->set_localPosition(scenefile::ReadVec3(*it, scope.source, ptr));
        }
        if (auto it = j.find("rotation")) {
            PointerScope q(ptr, "rotation");
            t->set_localRotation(scenefile::ReadEuler(*it, scope.source, ptr));
        }
        if (auto it = j.find("scale")) {
            PointerScope q(ptr, "scale");
            t->set_localScale(scenefile::ReadVec3(*it, scope.source, ptr));
        }
    }

    void AddComponent(GameObject* go, const JsonValue& j, const Scope& scope, JsonPointer& ptr) {
        if (!j.is_object()) Fail(scope, ptr, "expected {\"type\": ..., \"fields\": {...}}");
        CheckKeys(j, {"type", "enabled", "fields"}, scope, ptr);
        std::optional<std::string> typeName = String(j, "type", scope, ptr);
        if (!typeName) Fail(scope, ptr, "a component needs a \"type\"");
        {
            PointerScope p(ptr, "type");
            // The transform comes with the object and is not added as a component; ApplyTransform
            // is the way to set it.
            if (*typeName == "Transform") Fail(scope, ptr, "the transform is set by the object's \"transform\"");
        }
        const ComponentType* type = ComponentRegistry::Find(*typeName);
        // A type can be registered yet have no create function. Both cases are refused, each with
        // its own message.
        if (!type || !type->create) {
            PointerScope p(ptr, "type");
            Fail(scope, ptr, type ? fmt::format("component '{}' cannot be made from a file", *typeName)
                                  : fmt::format("unknown component '{}'", *typeName));
        }
        Component* c = go->AddComponent(*type);
        if (!c) Fail(scope, ptr, fmt::format("component '{}' could not be added", *typeName));
        if (auto it = j.find("enabled")) {
            PointerScope p(ptr, "enabled");
            if (!it->is_boolean()) Fail(scope, ptr, "expected true or false");
            c->set_enabled(it->get_bool());
        }
        if (auto it = j.find("fields")) {
            PointerScope p(ptr, "fields");
            if (!it->is_object()) Fail(scope, ptr, "expected an object of fields");
            // Fields are applied in document order. Each key is added to the pointer before the
            // look-up, so an unknown field is reported at its own place.
            it->ForEachMember([&](std::string_view key, const JsonValue& value) {
                PointerScope pf(ptr, std::string(key));
                const FieldInfo* field = type->FindField(key);
                if (!field) Fail(scope, ptr, fmt::format("unknown field '{}' of {}", key, *typeName));
                SetField(c, field, value, scope, ptr);
            });
        }
    }

    // Changes one field of one component inside an instance. The path starts below the instance's
    // root, and leaving it out means the root itself.
    void Override(GameObject* root, const JsonValue& o, const Scope& scope, JsonPointer& ptr) {
        if (!o.is_object()) Fail(scope, ptr, "expected {\"path\": ..., \"component\": ..., \"field\": ..., \"value\": ...}");
        CheckKeys(o, {"path", "component", "field", "value"}, scope, ptr);
        std::optional<std::string> path = String(o, "path", scope, ptr);
        std::optional<std::string> typeName = String(o, "component", scope, ptr);
        std::optional<std::string> fieldName = String(o, "field", scope, ptr);
        if (!typeName || !fieldName || !o.contains("value"))
            Fail(scope, ptr, "an override needs \"component\", \"field\" and \"value\"");
        Transform* t = root->transform()->Find(path ? *path : std::string());
        if (!t) {
            PointerScope p(ptr, "path");
            Fail(scope, ptr, fmt::format("the template has no object at '{}'", path ? *path : ""));
        }
        const ComponentType* type = ComponentRegistry::Find(*typeName);
        // An unregistered type name and a component that is not on the object end in the same
        // refusal.
        Component* c = type ? FindComponent(t->gameObject(), *type) : nullptr;
        if (!c) {
            PointerScope p(ptr, "component");
            Fail(scope, ptr, fmt::format("'{}' of the template has no component '{}'", path ? *path : "", *typeName));
        }
        const FieldInfo* field = type->FindField(*fieldName);
        if (!field) {
            PointerScope p(ptr, "field");
            Fail(scope, ptr, fmt::format("unknown field '{}' of {}", *fieldName, *typeName));
        }
        PointerScope p(ptr, "value");
        // Passing the outer scope makes a reference in the value look up paths in the file that
        // holds the override, not in the template.
        SetField(c, field, *o.find("value"), scope, ptr);
    }

    // First of the two visits to a field: it stores plain values and has no resolver, because the
    // objects a reference names may not exist yet. Fields in which the reader saw a reference are
    // queued for the second visit.
    void SetField(Component* c, const FieldInfo* field, const JsonValue& value, const Scope& scope, JsonPointer& ptr) {
        JsonFieldReader r(JsonFieldReader::Pass::Values, value, scope.source, ptr, nullptr);
        field->visit(c, r);
        auto key = std::make_pair(c, field);
        // The last write wins. If a template sets a reference as entry 0 and an override sets the
        // same field as entry 1, entry 0 is marked and only entry 1 is wired. Without this the old
        // value would be visited again during wiring. The mark is needed even if the new value
        // holds no reference.
        if (auto it = _lastApply.find(key); it != _lastApply.end()) {
            _applies[it->second].superseded = true;
            _lastApply.erase(it);
        }
        if (!r.sawReference()) return;
        _lastApply[key] = _applies.size();
        _applies.push_back(FieldApply{c, field, value, ptr, &scope});
    }

    AssetSource* _assets;
    bool _detached;
    // Must live as long as _applies, whose entries point into it.
    std::vector<std::unique_ptr<Scope>> _scopes;
    std::vector<FieldApply> _applies;
    // Position in _applies of the latest live entry for a component's field. Positions are used
    // because the vector may move its elements as it grows.
    std::map<std::pair<Component*, const FieldInfo*>, size_t> _lastApply;
    std::vector<Ref<GameObject>> _made;
    std::vector<const Template*> _expanding;
    // Set only while WireReferences runs; Resolve needs it to look up an object path.
    const Scope* _resolving = nullptr;
};

std::string Builder::Resolve(const JsonValue& value, RefBase& ref, const RefTarget& target) {
    if (value.is_null()) {
        ref.reset();
        return {};
    }
    std::string objectPath, assetPath;
    std::optional<std::string> componentName;
    bool byObject = false, byAsset = false;
    // A bare string is the short form: an asset path if the field refers to an asset, otherwise an
    // object path in this file.
    if (value.is_string()) {
        (target.kind == RefTarget::Kind::Asset ? assetPath : objectPath) = std::string(value.get_string());
        (target.kind == RefTarget::Kind::Asset ? byAsset : byObject) = true;
    } else {
        std::string bad;
        // The walk cannot be stopped early, so the first problem is kept and later members are
        // skipped. After it, the get_string calls below can rely on string values.
        value.ForEachMember([&](std::string_view key, const JsonValue& v) {
            if (!bad.empty()) return;
            if (key != "object" && key != "asset" && key != "component")
                bad = fmt::format("unknown key '{}' in a reference", key);
            else if (!v.is_string())
                bad = fmt::format("\"{}\" of a reference must be a string", key);
        });
        if (!bad.empty()) return bad;
        if (auto it = value.find("object")) objectPath = std::string(it->get_string()), byObject = true;
        if (auto it = value.find("asset")) assetPath = std::string(it->get_string()), byAsset = true;
        if (auto it = value.find("component")) componentName = std::string(it->get_string());
        // Equal flags mean both keys were given or neither was.
        if (byObject == byAsset) return "a reference names either an \"object\" or an \"asset\"";
        if (componentName && target.kind != RefTarget::Kind::Component)
            return fmt::format("\"component\" given, but the field refers to a {}", TypeName(target));
    }

    if (target.kind == RefTarget::Kind::Asset) {
        if (byObject) return fmt::format("'{}' names an object, but the field refers to an asset ({})", objectPath,
                                         TypeName(target));
        if (!_assets) return fmt::format("asset '{}': no asset source to load it from", assetPath);
        Object* a = _assets->TryLoad(assetPath, target);
        if (!a) return fmt::format("asset '{}' ({}) is missing or unreadable", assetPath, TypeName(target));
        ref.assign(a);
        return {};
    }

    GameObject* go = nullptr;
    // From here the target is an object or a component. An "object" path is searched in the file
    // being wired, whereas an "asset" path is loaded as a template's GameObject, and the component
    // is then looked for on that.
    if (byObject) {
        go = FindInScope(*_resolving, objectPath);
        if (!go) return fmt::format("no object at '{}' in this file", objectPath);
    } else {
        if (!_assets) return fmt::format("template '{}': no asset source to load it from", assetPath);
        go = static_cast<GameObject*>(_assets->TryLoad(assetPath, RefTargetOf<GameObject>()));
        if (!go) return fmt::format("template '{}' is missing or unreadable", assetPath);
    }
    const std::string& where = byObject ? objectPath : assetPath;
    if (target.kind == RefTarget::Kind::GameObject) {
        ref.assign(go);
        return {};
    }
    Component* c = nullptr;
    // A named component is found by its exact type and then checked against the field. With
    // Transform the registry is bypassed and the object's own is taken.
    if (componentName) {
        if (*componentName == "Transform") {
            c = go->transform();
        } else {
            const ComponentType* type = ComponentRegistry::Find(*componentName);
            if (!type) return fmt::format("unknown component '{}'", *componentName);
            c = FindComponent(go, *type);
        }
        if (!c) return fmt::format("'{}' has no component '{}'", where, *componentName);
        if (!target.accepts(c)) return fmt::format("{} of '{}' is not a {}", *componentName, where, TypeName(target));
    } else {
        // With no name given, the first component the field accepts is taken, so an object with
        // several suitable ones needs "component" to pick a later one.
        for (Component* x : go->components())
            if (target.accepts(x)) {
                c = x;
                break;
            }
        if (!c) return fmt::format("'{}' has no component {}", where, TypeName(target));
    }
    ref.assign(c);
    return {};
}

void LogRefusal(const FileError& e) { Log::Error("{}: {}: {}", e.source, e.pointer, e.message); }

// ---------------------------------------------------------------- writing

class Writer : public scenefile::RefWriter {
public:
    // Indexing has to finish before the first Object call, as Write knows an object belongs to the
    // output only by its entry in _paths. A rooted tree gives its root the empty path, the same
    // convention that Scope uses for reading.
    Writer(const std::vector<GameObject*>& roots, bool rooted) {
        for (GameObject* r : roots) IndexPaths(r, rooted ? std::string() : r->name(), rooted);
    }

    // Writes one object and, by recursion, its children. Values equal to those of a new object are
    // left out, so a plain object comes out as little more than its name.
    ojson Object(const GameObject* go) {
        ojson o = ojson::object();
        o["name"] = go->name();
        if (go->tag() != "Untagged") o["tag"] = go->tag();
        if (go->layer() != 0) o["layer"] = go->layer();
        if (!go->activeSelf()) o["active"] = false;
        const Transform* t = go->transform();
        ojson tj = ojson::object();
        if (t->localPosition() != Vec3(0)) tj["position"] = scenefile::Vec3Json(t->localPosition());
        ojson e = scenefile::EulerJson(t->localRotation());
        if (e != ojson::array({0.0, 0.0, 0.0})) tj["rotation"] = e;
        if (t->localScale() != Vec3(1)) tj["scale"] = scenefile::Vec3Json(t->localScale());
        if (!tj.empty()) o["transform"] = tj;

        ojson comps = ojson::array();
        for (Component* c : go->components()) {
            // The transform is listed among the components but has already been written under its
            // own key, and AddComponent would refuse it.
            if (c == t) continue;
            const ComponentType& type = c->type();
            // Both tests must pass for the type to be readable again by name; the create function
            // is also what DefaultsOf calls below.
            const ComponentType* registered = ComponentRegistry::Find(*type.info);
            if (!registered || !type.create) {
                Log::Warning("SceneFile: {} of {} cannot be written (not made by name); left out", type.name,
                             go->name());
                continue;
            }
            ojson cj = ojson::object();
            cj["type"] = ComponentRegistry::NameOf(type);
            if (!c->enabled()) cj["enabled"] = false;
            const ojson& defaults = DefaultsOf(type);
            ojson fields = ojson::object();
            for (auto& f : type.fields) {
                ojson v;
                scenefile::JsonFieldWriter w(v, this);
                f.visit(c, w);
                // A field is left out when it writes the same JSON as on a fresh component. Such a
                // field takes the class's default on reading, so changing a default in code also
                // changes what saved files load as.
                if (auto d = defaults.find(f.name); d != defaults.end() && *d == v) continue;
                fields[f.name] = std::move(v);
            }
            if (!fields.empty()) cj["fields"] = std::move(fields);
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) o["components"] = std::move(comps);

        ojson children = ojson::array();
        // Destroyed children still in the list are skipped, as in IndexPaths, so that no path
        // refers to something left unwritten.
        for (Transform* ch : t->children())
            if (!ch->gameObject()->IsDestroyed()) children.push_back(Object(ch->gameObject()));
        if (!children.empty()) o["children"] = std::move(children);
        return o;
    }

    // Picks a form that Resolve reads back to the same place: a path within the output comes
    // first, then an asset path. An empty reference becomes null.
    ojson Write(const RefBase& ref, const RefTarget&, const std::string& field) override {
        rt::Object* o = ref.object();
        if (!o) return nullptr;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            // Inside the output a plain string will do, since Resolve reads one as an object path
            // for such a field. A template's object needs the "asset" key to be told apart.
            if (auto it = _paths.find(go); it != _paths.end()) return it->second;
            if (auto p = AssetSource::FindPathOf(go)) return ojson{{"asset", *p}};
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            std::string type = dynamic_cast<Transform*>(c) ? "Transform" : ComponentRegistry::NameOf(c->type());
            // The component is named explicitly, because an object may hold several that the field
            // accepts. The list of pairs starting with strings becomes a JSON object in nlohmann.
            if (auto it = _paths.find(c->gameObject()); it != _paths.end())
                return ojson{{"object", it->second}, {"component", type}};
            if (auto p = AssetSource::FindPathOf(c->gameObject())) return ojson{{"asset", *p}, {"component", type}};
        } else if (auto p = AssetSource::FindPathOf(o)) {
            return *p;
        }
        Log::Warning("SceneFile: field '{}' refers to {}, which is neither written here nor an asset; left empty",
                     field, o->name());
        return nullptr;
    }

private:
    // Builds the paths FindInScope expects. With a scene root "Room" its child is "Room/Door"; in
    // a rooted tree the root is "" and its descendants are "Door" and "Door/Knob", with no leading
    // slash.
    void IndexPaths(const GameObject* go, const std::string& path, bool rooted) {
        if (!_seenPaths.insert(path).second)
            Log::Warning("SceneFile: more than one object at '{}'; references read back as the first", path);
        // Objects sharing a path each get an entry, so references to the later ones are still
        // written, though they read back as the first.
        _paths.emplace(go, path);
        for (Transform* ch : go->transform()->children()) {
            const GameObject* c = ch->gameObject();
            if (c->IsDestroyed()) continue;
            IndexPaths(c, path.empty() && rooted ? c->name() : path + "/" + c->name(), rooted);
        }
    }

    // Makes one throwaway component per type, attached to no object, and keeps the JSON of its
    // fields for later calls.
    const ojson& DefaultsOf(const ComponentType& type) {
        auto it = _defaults.find(&type);
        if (it != _defaults.end()) return it->second;
        ojson d = ojson::object();
        std::unique_ptr<Component> fresh = type.create();
        for (auto& f : type.fields) {
            ojson v;
            scenefile::JsonFieldWriter w(v, nullptr);
            f.visit(fresh.get(), w);
            d[f.name] = std::move(v);
        }
        return _defaults.emplace(&type, std::move(d)).first->second;
    }

    std::unordered_map<const GameObject*, std::string> _paths;
    std::unordered_set<std::string> _seenPaths;
    std::map<const ComponentType*, ojson> _defaults;
};

}  // namespace

// The "/" in the log line stands where a JSON pointer would be, as a text that does not parse has
// no finer position to report.
bool SceneFile::Parse(std::string_view text, const std::string& sourceName, JsonDocument& out) {
    std::string why;
    switch (out.Parse(text, why)) {
        case scenefile::JsonFault::None: return true;
        case scenefile::JsonFault::Malformed: Log::Error("{}: /: malformed JSON: {}", sourceName, why); break;
        case scenefile::JsonFault::Unreadable: Log::Error("{}: /: unreadable JSON: {}", sourceName, why); break;
    }
    return false;
}

namespace {

// Builds with activation deferred; on a refusal logs it and removes whatever was made.
template <typename F>
bool BuildOrUndo(AssetSource* assets, bool detached, const std::string& sourceName, F&& build) {
    Engine& engine = Engine::Current();
    Builder b(assets, detached);
    // Opened before the first object is made and still open during wiring and DestroyAll, so no
    // object wakes up half set up. Being declared after the builder, it closes first, while the
    // builder still exists.
    Engine::DeferredActivationScope deferred(engine);
    try {
        build(b);
        b.WireReferences();
        return true;
    } catch (const FileError& e) {
        LogRefusal(e);
    } catch (const std::exception& e) {
        // Whatever a parser, loader or component throws is a refusal of this file too.
        Log::Error("{}: /: refused: {}", sourceName, e.what());
    }
    // Reached only after a refusal, since success returns from inside the try block.
    b.DestroyAll();
    return false;
}

}  // namespace

bool SceneFile::LoadScene(std::string_view text, const std::string& sourceName, AssetSource* assets,
                          std::vector<GameObject*>* roots) {
    JsonDocument doc;
    if (!Parse(text, sourceName, doc)) return false;
    std::vector<GameObject*> made;
    bool ok = BuildOrUndo(assets, false, sourceName, [&](Builder& b) {
        Scope& scope = b.NewScope(sourceName, false);
        b.BuildScene(doc.root(), scope);
        // Copied out because the scope goes away with the builder when BuildOrUndo returns.
        made = scope.roots;
    });
    // The caller's list is left untouched when the load fails.
    if (ok && roots) *roots = std::move(made);
    return ok;
}

// Starts from a parsed document, so a caller that keeps one can build without parsing again.
// Returns null after a refusal, which has been logged by then.
GameObject* SceneFile::BuildTemplate(const JsonValue& document, const std::string& sourceName, AssetSource* assets,
                                     bool detached) {
    GameObject* root = nullptr;
    bool ok = BuildOrUndo(assets, detached, sourceName, [&](Builder& b) { root = b.BuildRoot(document, b.NewScope(sourceName, true)); });
    return ok ? root : nullptr;
}

GameObject* SceneFile::LoadTemplate(std::string_view text, const std::string& sourceName, AssetSource* assets,
                                    bool detached) {
    JsonDocument doc;
    if (!Parse(text, sourceName, doc)) return nullptr;
    return BuildTemplate(doc.root(), sourceName, assets, detached);
}

nlohmann::ordered_json SceneFile::SaveSceneJson(const std::vector<GameObject*>& roots, const std::string& name) {
    Writer w(roots, false);
    ojson children = ojson::array();
    // Destroyed roots are left out, as destroyed children are.
    for (GameObject* r : roots)
        if (!r->IsDestroyed()) children.push_back(w.Object(r));
    return ojson{{"name", name}, {"children", std::move(children)}};
}

nlohmann::ordered_json SceneFile::SaveTemplateJson(const GameObject* root) {
    // The cast only satisfies the vector's element type; the writer's own methods take the object
    // as const.
    Writer w({const_cast<GameObject*>(root)}, true);
    return w.Object(root);
}

std::string SceneFile::SaveScene(const std::vector<GameObject*>& roots, const std::string& name) {
    return SaveSceneJson(roots, name).dump(2) + "\n";
}

std::string SceneFile::SaveScene(const Scene& scene) { return SaveScene(scene.roots(), scene.name()); }

std::string SceneFile::SaveTemplate(const GameObject* root) { return SaveTemplateJson(root).dump(2) + "\n"; }

SceneBuilder FromSceneFile(std::string bytes, std::string sourceName, AssetSource& assets) {
    // Held by a shared pointer so that copies of the returned builder share one text. It is parsed
    // afresh on each run.
    auto text = std::make_shared<const std::string>(std::move(bytes));
    AssetSource* source = &assets;
    return [text, sourceName = std::move(sourceName), source](Scene&) {
        return SceneFile::LoadScene(*text, sourceName, source);
    };
}

}  // namespace rt
