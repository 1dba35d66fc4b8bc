#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// Keeps a perspective camera's width of view on screens narrower than `referenceAspect`: the
// kitchen is laid out for 16:9, and at 4:3 its sides would fall off the screen. Wider screens
// keep the authored view and only see more at the sides.
class KeepHorizontalView : public rt::Behaviour {
public:
    float referenceAspect = 16.0f / 9.0f;  // serialized

    static void Describe(rt::Fields<KeepHorizontalView>& f) { f.Field("referenceAspect", &KeepHorizontalView::referenceAspect); }

    // The vertical field of view that shows at `aspect` what `authored` shows at `reference`.
    static float FieldOfViewFor(float authored, float aspect, float reference);

protected:
    void Start() override;
    void Update() override;

private:
    void Apply();
    float _authoredFieldOfView = 0;
    bool _started = false;
};

}  // namespace sushi
