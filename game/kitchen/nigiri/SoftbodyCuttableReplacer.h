#pragma once
#include <functional>

#include "game/kitchen/physics/SoftbodyActorUtilBase.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {

// On a caught fish that is itself a soft body: once it has come to rest it is swapped for a
// cuttable object with its current shape, and the kitchen hears of it like any other fish.
class SoftbodyCuttableReplacer : public SoftbodyActorUtilBase {
public:
    rt::Ref<rt::GameObject> CuttablePrefab;          // serialized
    std::function<void()> OnReplaceCompleteCallback;  // the kitchen's; called once, after the swap

    static void Describe(rt::Fields<SoftbodyCuttableReplacer>& f) {
        f.Field("CuttablePrefab", &SoftbodyCuttableReplacer::CuttablePrefab);
    }

    static constexpr float kFirstCheckDelay = 1.0f;
    static constexpr float kCheckInterval = 0.3f;
    static constexpr float kRestVelocity = 0.5f;

    bool IsReplaced() const { return _isReplaced; }

protected:
    void Awake() override;
    void Start() override;

private:
    rt::Routine ReplaceWhenResting();
    bool Replace();

    rt::Ref<rt::SkinnedMeshRenderer> _skinnedMeshRenderer;
    bool _isReplaced = false;
};

}  // namespace sushi
