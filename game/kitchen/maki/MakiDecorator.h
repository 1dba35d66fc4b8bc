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
class MakiDecoParticleBrush;
class MakiDecoMeshBrush;
class MakiDecoRollSheetBrush;
class UIAppearanceController;

// Switches the decoration tools on its object so that the one belonging to the chosen decoration
// (or none) is on, and configures it from that decoration.
class MakiDecorator : public rt::Behaviour {
public:
    using MakiDecoType = SushiConfig::MakiDecoType;

    std::vector<rt::Ref<MakiDecoConfig>> rollSheetConfigs;  // serialized
    std::vector<rt::Ref<MakiDecoConfig>> decoConfigs;       // serialized
    rt::Ref<UIAppearanceController> decoTableViewAppearanceController;  // serialized
    rt::Ref<UIAppearanceController> doneButtonAppearanceController;     // serialized

    static void Describe(rt::Fields<MakiDecorator>& f);

    bool DecoEnabled() const { return _decoEnabled; }
    void SetDecoEnabled(bool value) { _decoEnabled = value; }
    // Applies the manager's current choice.
    void RefreshSelectedDecoType();
    void OnSelectedMakiDecoChanged(MakiDecoType type);

    MakiDecoConfig* ConfigOf(MakiDecoType type) const;
    MakiPainter* Painter() const;
    MakiDecoParticleBrush* ParticleBrush() const;
    MakiDecoMeshBrush* MeshBrush() const;
    MakiDecoRollSheetBrush* RollSheetBrush() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BuildConfigList();
    void FindTools();
    void SwitchAllToolsOff();

    std::map<MakiDecoType, rt::Ref<MakiDecoConfig>> _configList;
    rt::Ref<MakiPainter> _painter;
    rt::Ref<MakiDecoParticleBrush> _particleBrush;
    rt::Ref<MakiDecoMeshBrush> _meshBrush;
    rt::Ref<MakiDecoRollSheetBrush> _rollSheetBrush;
    bool _decoEnabled = false;
    int _subscription = -1;
};

}  // namespace sushi
