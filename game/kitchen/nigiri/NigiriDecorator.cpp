/*
 * Switches the decoration tools and moves the interface aside during a stroke. Awake indexes the
 * configurations by type and gathers the tools; from OnEnable to OnDisable the manager's event
 * drives OnSelectedNigiriDecoChanged, which turns everything off before enabling what the type
 * needs. Update works apart from that choice: it reads the pointer itself and hides or brings back
 * the menu, the done button and the waiting slice.
 */
#include "game/kitchen/nigiri/NigiriDecorator.h"

#include "game/kitchen/nigiri/NigiriDecoBrush.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNetaSpawner.h"
#include "game/kitchen/nigiri/NigiriNozzleController.h"
#include "game/kitchen/nigiri/NigiriPainter.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

void NigiriDecorator::Awake() {
    std::vector<rt::Ref<GunkanNozzleConfig>> nozzleConfigs;
    for (const rt::Ref<NigiriDecoConfig>& ref : decoConfigs) {
        NigiriDecoConfig* config = ref.get();
        if (!config) continue;
        // If two entries share a type, the later one wins the lookup, though the nozzle
        // configurations of both are still collected below.
        _configList[config->decoType] = config;
        if (config->modelType == NigiriDecoConfig::NigiriDecoModelType::GunkanNetaModel)
            nozzleConfigs.push_back(config->gunkanNozzleConfig);
    }
    // The nozzle controller exists only if at least one entry pours, so other code here has to
    // expect null.
    if (!nozzleConfigs.empty()) {
        // Made before it has its configurations, so its camera-less trimming leaves them alone.
        auto* nozzles = gameObject()->AddComponent<NigiriNozzleController>();
        nozzles->netaObjectRoot = decoObjectRoot;
        nozzles->configs = std::move(nozzleConfigs);
        nozzles->targetCamera = targetCamera;
        nozzles->nigiriDecorator = this;
        _nigiriNozzleController = nozzles;
    }
    _nigiriDecoBrush = GetComponent<NigiriDecoBrush>();
    _nigiriPainter = GetComponent<NigiriPainter>();
    // All tools start disabled, until a choice is announced or RefreshSelectedDecoType is called.
    OnSelectedNigiriDecoChanged(NigiriDecoType::None);
}

void NigiriDecorator::OnEnable() {
    // The callback captures this, so the handle is kept for OnDisable to remove it; 0 means there
    // is no subscription.
    _decoListener = NigiriManager::Instance()->OnSelectedNigiriDecoChangedEvent().Add(
        [this](NigiriDecoType type) { OnSelectedNigiriDecoChanged(type); });
}

void NigiriDecorator::OnDisable() {
    if (_decoListener) NigiriManager::Instance()->OnSelectedNigiriDecoChangedEvent().Remove(_decoListener);
    _decoListener = 0;
}

const NigiriDecoConfig* NigiriDecorator::GetNigiriDecoConfig(NigiriDecoType type) const {
    auto it = _configList.find(type);
    return it == _configList.end() ? nullptr : it->second.get();
}

// The manager announces changes only, so a choice made while this component was not listening has
// to be fetched here.
void NigiriDecorator::RefreshSelectedDecoType() { OnSelectedNigiriDecoChanged(NigiriManager::Instance()->SelectedDecoType()); }

void NigiriDecorator::StopDecorating() {
    OnSelectedNigiriDecoChanged(NigiriDecoType::None);
    // Disabling also leads to OnDisable, which drops the listener, so a later menu choice cannot
    // turn a tool back on.
    set_enabled(false);
}

void NigiriDecorator::OnSelectedNigiriDecoChanged(NigiriDecoType type) {
    NigiriNozzleController* nozzles = _nigiriNozzleController.get();
    NigiriDecoBrush* brush = _nigiriDecoBrush.get();
    NigiriPainter* painter = _nigiriPainter.get();
    // Off first, so switching from burner to nozzle cannot leave both running; disabling the brush
    // also puts out its flame. A type without a configuration stops after this with all tools off.
    if (nozzles) nozzles->set_enabled(false);
    if (brush) brush->set_enabled(false);
    if (painter) painter->set_enabled(false);
    const NigiriDecoConfig* config = type == NigiriDecoType::None ? nullptr : GetNigiriDecoConfig(type);
    if (!config) return;
    switch (config->modelType) {
        case NigiriDecoConfig::NigiriDecoModelType::BurnerModel:
            if (brush) {
                brush->set_enabled(true);
                brush->SetBrushPrefab(config->decoPrefab.get());
            }
            if (painter) {
                painter->set_enabled(true);
                // The painter gets the brush whose flame it works with; this is null if the object
                // has no brush component.
                painter->SetDecoBrush(brush);
            }
            break;
        case NigiriDecoConfig::NigiriDecoModelType::GunkanNetaModel:
            if (nozzles) nozzles->set_enabled(true);
            break;
        case NigiriDecoConfig::NigiriDecoModelType::None: break;
    }
}

void NigiriDecorator::Update() {
    rt::Animator* holder = netaLocatorAnimator.get();
    UIAppearanceController* menu = decoTableViewAppearanceController.get();
    UIAppearanceController* done = doneButtonAppearanceController.get();
    const std::string& hidden = NigiriNetaSpawner::BOOL_NAME_HIDDEN;
    const std::string& grabbed = NigiriNetaSpawner::BOOL_NAME_NETA_GRABBED;
    if (rt::Input::GetMouseButtonDown(0)) {
        // The two tests differ on purpose of place: a press on the menu keeps the menu but hides
        // the done button, while a press on the done button leaves that button up to take the
        // click.
        if (!rt::EventSystem::current().IsPointerOverGameObject()) {
            if (menu) menu->Hide();
            // The waiting slice ducks out of the way of the decoration.
            if (holder && holder->GetBool(grabbed) && !holder->GetBool(hidden) &&
                !holder->GetCurrentAnimatorStateInfo().IsName(STATE_KAPPA_OUT))
                holder->SetBool(hidden, true);
        }
        if (done && !rt::EventSystem::current().IsPointerOverObject(rt::Input::mousePosition(), done->gameObject(), true))
            done->Hide();
    } else if (rt::Input::GetMouseButtonUp(0)) {
        // Asked for on each release, whether or not the press hid anything.
        if (menu) menu->ShowAfterDelay();
        if (done) done->ShowAfterDelay();
        if (holder && holder->GetBool(grabbed) && holder->GetBool(hidden)) {
            const rt::AnimatorStateInfo state = holder->GetCurrentAnimatorStateInfo();
            // The string in hidden serves twice, as the name of the animator bool and as the name
            // of a state. The slice is called back only from that state or from the two kappa
            // ones.
            if (state.IsName(STATE_KAPPA_OUT) || state.IsName(hidden) || state.IsName(STATE_KAPPA_IN))
                holder->SetBool(hidden, false);
        }
    }
}

RT_REGISTER_COMPONENT(NigiriDecorator);

}  // namespace sushi
