#pragma once
#include <functional>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {

// On the caught fish: when it first hits the board it is swapped, half a second later, for a
// cuttable object with the fish's current pose baked into a mesh.
class CuttableReplacer : public rt::Behaviour {
public:
    rt::Ref<rt::GameObject> CuttablePrefab;          // serialized
    std::function<void()> OnReplaceCompleteCallback;  // the kitchen's; called once, after the swap

    static void Describe(rt::Fields<CuttableReplacer>& f) {
        f.Field("CuttablePrefab", &CuttableReplacer::CuttablePrefab);
    }

    static constexpr float kReplaceDelay = 0.5f;

    bool IsReplaced() const { return _isReplaced; }

    // The cuttable object in the fish's place under the fish's parent, its mesh the renderer's
    // current pose and its materials the fish's; null when the template is missing. Shared with
    // the soft-body fish.
    static rt::GameObject* CreateCuttable(const rt::GameObject* prefab, rt::Transform* fish,
                                          rt::SkinnedMeshRenderer* renderer);

protected:
    void Awake() override;
    void OnCollisionEnter(const rt::Collision& c) override;

private:
    rt::Routine ReplaceAfterDelay();
    void Replace();

    rt::Ref<rt::SkinnedMeshRenderer> _skinnedMeshRenderer;
    bool _isReplaced = false;
};

}  // namespace sushi
