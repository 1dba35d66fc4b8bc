/*
 * Reports what an object refers to, by visiting a component's described fields and then asking the
 * registered walkers in the order they were added. Freeing unused assets is handed on to
 * ArchiveScenes. An object referred to twice is reported twice, so visitors must cope with
 * repeats.
 */
#include "runtime/scenefile/UnusedAssets.h"

#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Fields.h"
#include "runtime/scenefile/ArchiveScenes.h"

namespace rt {
namespace {

// The list is constructed on first use, so a walker can be added from another file's static
// initializer whatever the initialization order.
std::vector<ReferenceWalker>& Walkers() {
    static std::vector<ReferenceWalker> walkers;
    return walkers;
}

// Reads every reference among a component's fields, lists and nested structs included.
class RefCollector : public FieldVisitor {
public:
    explicit RefCollector(const std::function<void(Object*)>& visit) : _visit(visit) {}
    void VisitRef(const char*, RefBase& ref, const std::type_info&) override {
        if (Object* o = ref.object()) _visit(o);
    }
    void VisitList(const char*, ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }

private:
    // Held by reference: the collector must not outlive the function it was given.
    const std::function<void(Object*)>& _visit;
};

}  // namespace

bool AddReferenceWalker(ReferenceWalker walker) {
    Walkers().push_back(std::move(walker));
    // The constant result lets a static initializer make the call.
    return true;
}

void WalkReferences(Object& from, const std::function<void(Object*)>& visit) {
    if (auto* c = dynamic_cast<Component*>(&from)) {
        RefCollector collector(visit);
        c->type().VisitFields(c, collector);
    }
    for (const auto& w : Walkers()) w(from, visit);
}

size_t UnloadUnusedAssets() { return ArchiveScenes::UnloadUnused(); }

}  // namespace rt
