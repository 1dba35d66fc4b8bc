#pragma once
#include "game/menus/GaugeNumber.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

// A bar that fills with the percentage its gauge shows: `fill` spans that share of its parent
// from the left. A gauge that lost its digits (-1) leaves the bar where it was.
class GaugeBar : public rt::Behaviour {
public:
    rt::Ref<GaugeNumber> gauge;      // serialized
    rt::Ref<rt::RectTransform> fill; // serialized

    static void Describe(rt::Fields<GaugeBar>& f) { f.Field("gauge", &GaugeBar::gauge).Field("fill", &GaugeBar::fill); }

    float shown() const { return _shown; }  // 0..1

protected:
    void Start() override { LateUpdate(); }
    void LateUpdate() override;

private:
    float _shown = 0;
};

}  // namespace sushi
