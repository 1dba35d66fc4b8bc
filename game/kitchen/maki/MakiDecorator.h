#pragma once
#include <map>
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/kitchen/maki/MakiDecoConfig.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace sushi {

class MakiPainter;

// Switches the decoration tools on its object so that the one belonging to the chosen decoration
// (or none) is on, and configures it from that decoration.
class MakiDecorator : public rt::Behaviour {
public:
    using MakiDecoType = SushiConfig::MakiDecoType;

    std::vector<rt::Ref<MakiDecoConfig>> rollSheetConfigs;  // serialized
    std::vector<rt::Ref<MakiDecoConfig>> decoConfigs;       // serialized

    static void Describe(rt::Fields<MakiDecorator>& f) {
        f.Field("rollSheetConfigs", &MakiDecorator::rollSheetConfigs).Field("decoConfigs", &MakiDecorator::decoConfigs);
    }

    bool DecoEnabled() const { return _decoEnabled; }
    void SetDecoEnabled(bool value) { _decoEnabled = value; }
    // Applies the manager's current choice.
    void RefreshSelectedDecoType();
    void OnSelectedMakiDecoChanged(MakiDecoType type);

    const MakiDecoConfig* ConfigOf(MakiDecoType type) const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildConfigList();
    void SwitchAllToolsOff();

    std::map<MakiDecoType, rt::Ref<MakiDecoConfig>> _configList;
    rt::Ref<MakiPainter> _painter;
    bool _decoEnabled = false;
    int _subscription = -1;
};

}  // namespace sushi
