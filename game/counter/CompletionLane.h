#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

class SushiPlateInfo;

// Presents the finished plate in the completion scene, with a smell or heat effect when the
// waiting customer will react strongly to it. The plate follows this object without becoming
// part of the scene, so it is still there for the counter when the scene closes.
class CompletionLane : public rt::Behaviour {
public:
    rt::Ref<rt::GameObject> stinkyEffectPrefab, strongStinkyEffectPrefab, hotEffectPrefab, strongHotEffectPrefab,
        syncopeEffectPrefab;  // serialized

    static void Describe(rt::Fields<CompletionLane>& f) {
        f.Field("stinkyEffectPrefab", &CompletionLane::stinkyEffectPrefab)
            .Field("strongStinkyEffectPrefab", &CompletionLane::strongStinkyEffectPrefab)
            .Field("hotEffectPrefab", &CompletionLane::hotEffectPrefab)
            .Field("strongHotEffectPrefab", &CompletionLane::strongHotEffectPrefab)
            .Field("syncopeEffectPrefab", &CompletionLane::syncopeEffectPrefab);
    }

    rt::GameObject* presented() const { return _plate.get(); }
    // The effect template for the waiting customer's view of this plate; none for a calm one.
    rt::GameObject* EffectFor(const SushiPlateInfo& info) const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Layout(rt::GameObject& plate, const SushiPlateInfo& info);
    void Follow();

    rt::Ref<rt::GameObject> _plate;
    rt::Ref<rt::GameObject> _effect;
};

}  // namespace sushi
