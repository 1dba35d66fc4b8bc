/*
 * Provides the components and the fake asset that tests fill through named fields. The static
 * Describe functions pair a name with a member pointer, and nested structs describe themselves the
 * same way. AllKinds spreads over scalars, vectors, enums, structs, lists and references, while
 * Marker notes at Awake whether its reference was already wired, which exposes the order of wiring
 * and waking.
 */
#pragma once
#include <string>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"

namespace scenetest {

// The values leave a gap, so position and value cannot be confused: Egg is third in the list but
// has the value 5.
enum class Flavour { Salmon = 1, Tuna = 2, Egg = 5 };

}  // namespace scenetest

RT_ENUM_NAMES(scenetest::Flavour, {{"Salmon", 1}, {"Tuna", 2}, {"Egg", 5}});

namespace scenetest {

// A stand-in for a mesh until the render module registers real ones.
class FakeMesh : public rt::Object {
public:
    std::string bytes;
};

// Has its own Describe because AllKinds holds it both directly and in a vector, and it carries an
// object reference to a nested level.
struct Seat {
    std::string label;
    int count = 0;
    rt::Ref<rt::GameObject> target;
    static void Describe(rt::StructFields<Seat>& f) {
        f.Field("label", &Seat::label).Field("count", &Seat::count).Field("target", &Seat::target);
    }
};

// Records what it saw when it woke up.
class Marker : public rt::Behaviour {
public:
    int id = 0;
    rt::Ref<rt::GameObject> buddy;
    static void Describe(rt::Fields<Marker>& f) { f.Field("id", &Marker::id).Field("buddy", &Marker::buddy); }

    // These four results are left out of Describe, so they change through the callbacks and not
    // through a described field.
    bool awake = false;
    bool enabledOnce = false;
    bool buddyWiredAtAwake = false;
    // Stays -1 when the buddy is empty or has no Marker, which keeps that case apart from a buddy
    // whose id is the default 0.
    int buddyIdAtAwake = -1;

protected:
    void Awake() override;
    void OnEnable() override { enabledOnce = true; }
};

class AllKinds : public rt::Behaviour {
public:
    bool flag = false;
    // A non-zero default, as with speed and label, shows whether a field was left alone or
    // overwritten with zero.
    int count = 3;
    int64_t big = 0;
    float speed = 1.5f;
    double precise = 0;
    std::string label = "default";
    rt::Vec2 v2{0, 0};
    rt::Vec3 v3{0, 0, 0};
    rt::Vec4 v4{0, 0, 0, 0};
    rt::Quat turn{1, 0, 0, 0};
    rt::Color tint = rt::Color::White();
    Flavour flavour = Flavour::Salmon;
    std::vector<int> numbers;
    std::vector<Flavour> flavours;
    std::vector<Seat> slots;
    Seat main;
    rt::Ref<rt::GameObject> other;
    rt::Ref<rt::Transform> otherTransform;
    rt::Ref<Marker> marker;
    std::vector<rt::Ref<rt::GameObject>> list;
    rt::Ref<FakeMesh> mesh;
    rt::Ref<rt::GameObject> prefab;

    // A new member needs its own entry here to be described. The string is separate from the
    // member, so renaming one does not rename the other.
    static void Describe(rt::Fields<AllKinds>& f) {
        f.Field("flag", &AllKinds::flag)
            .Field("count", &AllKinds::count)
            .Field("big", &AllKinds::big)
            .Field("speed", &AllKinds::speed)
            .Field("precise", &AllKinds::precise)
            .Field("label", &AllKinds::label)
            .Field("v2", &AllKinds::v2)
            .Field("v3", &AllKinds::v3)
            .Field("v4", &AllKinds::v4)
            .Field("turn", &AllKinds::turn)
            .Field("tint", &AllKinds::tint)
            .Field("flavour", &AllKinds::flavour)
            .Field("numbers", &AllKinds::numbers)
            .Field("flavours", &AllKinds::flavours)
            .Field("slots", &AllKinds::slots)
            .Field("main", &AllKinds::main)
            .Field("other", &AllKinds::other)
            .Field("otherTransform", &AllKinds::otherTransform)
            .Field("marker", &AllKinds::marker)
            .Field("list", &AllKinds::list)
            .Field("mesh", &AllKinds::mesh)
            .Field("prefab", &AllKinds::prefab);
    }
};

// The first of `roots` with that name.
inline rt::GameObject* Root(const std::vector<rt::GameObject*>& roots, const std::string& name) {
    for (rt::GameObject* r : roots)
        if (r->name() == name) return r;
    // Callers must check for null before use; children of the roots are not searched.
    return nullptr;
}

// Loads every ".fake" file of a source as a FakeMesh; the text "bad" is refused.
void EnsureFakeMeshLoader();

}  // namespace scenetest
