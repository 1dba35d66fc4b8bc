#pragma once
#include "game/kitchen/maki/MakiDecoBrushBase.h"
#include "game/kitchen/maki/MakiDecoConfig.h"

namespace sushi {

// Wraps every kept slice in another outer sheet at once: when the sheet is chosen, and again at
// each tap on the rice.
class MakiDecoRollSheetBrush : public MakiDecoBrushBase {
public:
    static void Describe(rt::Fields<MakiDecoRollSheetBrush>& f) { DescribeBase(f); }

    const MakiDecoConfig* Config() const { return _config.get(); }
    void SetConfig(MakiDecoConfig* config) { _config = config; }

    // The sheet of the roll's size onto every kept slice; false when there is none to apply.
    bool ApplySheet();

protected:
    void OnTouchHit(const rt::RaycastHit& hit) override;

private:
    rt::Ref<MakiDecoConfig> _config;
};

}  // namespace sushi
