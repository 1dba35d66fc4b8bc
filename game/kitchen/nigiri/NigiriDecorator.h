#pragma once
#include <map>
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/kitchen/nigiri/NigiriDecoBrush.h"
#include "game/kitchen/nigiri/NigiriDecoConfig.h"
#include "game/kitchen/nigiri/NigiriNozzleController.h"
#include "game/kitchen/nigiri/NigiriPainter.h"
#include "game/ui/UIAppearanceController.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"

namespace sushi {

// The decoration switch of the stacking phase: the chosen decoration turns on either the
// burner (flame and painter) or a pouring nozzle, and every tool is off for none. While a
// finger decorates, the menu, the done button and the waiting slice step aside.
class NigiriDecorator : public rt::Behaviour {
public:
    using NigiriDecoType = SushiConfig::NigiriDecoType;

    std::vector<rt::Ref<NigiriDecoConfig>> decoConfigs;                  // serialized, menu order
    rt::Ref<UIAppearanceController> decoTableViewAppearanceController;  // serialized
    rt::Ref<UIAppearanceController> doneButtonAppearanceController;     // serialized
    rt::Ref<rt::Animator> netaLocatorAnimator;                          // serialized: the slice holder's
    rt::Ref<rt::Camera> targetCamera;                                   // serialized
    rt::Ref<rt::Transform> decoObjectRoot;                              // serialized: parent of poured pieces

    static void Describe(rt::Fields<NigiriDecorator>& f) {
        f.Field("decoConfigs", &NigiriDecorator::decoConfigs)
            .Field("decoTableViewAppearanceController", &NigiriDecorator::decoTableViewAppearanceController)
            .Field("doneButtonAppearanceController", &NigiriDecorator::doneButtonAppearanceController)
            .Field("netaLocatorAnimator", &NigiriDecorator::netaLocatorAnimator)
            .Field("targetCamera", &NigiriDecorator::targetCamera)
            .Field("decoObjectRoot", &NigiriDecorator::decoObjectRoot);
    }

    static inline const std::string STATE_KAPPA_OUT = "kappa_out";
    static inline const std::string STATE_KAPPA_IN = "kappa_in";

    // The decoration's configuration, or null when there is none.
    const NigiriDecoConfig* GetNigiriDecoConfig(NigiriDecoType type) const;
    // Applies the decoration the menu holds now (the kitchen calls it when stacking starts).
    void RefreshSelectedDecoType();
    // Every tool off and no more menu changes (the piece is finished).
    void StopDecorating();

    NigiriNozzleController* NozzleController() const { return _nigiriNozzleController.get(); }
    NigiriDecoBrush* DecoBrush() const { return _nigiriDecoBrush.get(); }
    NigiriPainter* Painter() const { return _nigiriPainter.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSelectedNigiriDecoChanged(NigiriDecoType type);

    std::map<NigiriDecoType, rt::Ref<NigiriDecoConfig>> _configList;
    rt::Ref<NigiriPainter> _nigiriPainter;
    rt::Ref<NigiriDecoBrush> _nigiriDecoBrush;
    rt::Ref<NigiriNozzleController> _nigiriNozzleController;
    int _decoListener = 0;
};

}  // namespace sushi
