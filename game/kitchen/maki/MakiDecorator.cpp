/*
 * Turns the chosen decoration type into a working tool. While enabled it listens to MakiManager's
 * decoration event; each change switches the tools off, finds the type's config in _configList and
 * sets up the tool that the config's model type calls for. The list and the tool handles have to
 * exist before that, so Awake prepares both. Update is separate from this path: it hides the menu
 * and the done button during a press while decorating is enabled.
 */
#include "game/kitchen/maki/MakiDecorator.h"

#include "game/kitchen/maki/MakiDecoMeshBrush.h"
#include "game/kitchen/maki/MakiDecoParticleBrush.h"
#include "game/kitchen/maki/MakiDecoRollSheetBrush.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiPainter.h"
#include "game/ui/UIAppearanceController.h"
#include "runtime/input/Input.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

#include <string>

namespace sushi {

namespace {

// Logs print an enumeration's name, not its number.
template <typename E>
std::string NameOf(E value) {
    // A value without a name gives null, and a std::string cannot be built from null, so the
    // number is printed instead.
    const char* name = rt::EnumTraits<E>::Info().NameOf(static_cast<int>(value));
    return name ? name : std::to_string(static_cast<int>(value));
}

}  // namespace

void MakiDecorator::Describe(rt::Fields<MakiDecorator>& f) {
    f.Field("rollSheetConfigs", &MakiDecorator::rollSheetConfigs)
        .Field("decoConfigs", &MakiDecorator::decoConfigs)
        .Field("decoTableViewAppearanceController", &MakiDecorator::decoTableViewAppearanceController)
        .Field("doneButtonAppearanceController", &MakiDecorator::doneButtonAppearanceController);
}

void MakiDecorator::Awake() {
    BuildConfigList();
    // The kitchen may choose the tool as soon as it activates this object.
    FindTools();
}

void MakiDecorator::BuildConfigList() {
    // Sheets first, so a decoration of the same type replaces its sheet.
    _configList.clear();
    // Assigning through the map's index overwrites, so the last entry of a type wins. Null entries
    // are left out, and ConfigOf then returns null as for an unknown type.
    for (const auto* list : {&rollSheetConfigs, &decoConfigs})
        for (const auto& ref : *list)
            if (const MakiDecoConfig* config = ref.get()) _configList[config->DecoType()] = ref;
}

void MakiDecorator::FindTools() {
    _painter = GetComponent<MakiPainter>();
    _particleBrush = GetComponent<MakiDecoParticleBrush>();
    _meshBrush = GetComponent<MakiDecoMeshBrush>();
    _rollSheetBrush = GetComponent<MakiDecoRollSheetBrush>();
}

MakiPainter* MakiDecorator::Painter() const { return _painter.get(); }
MakiDecoParticleBrush* MakiDecorator::ParticleBrush() const { return _particleBrush.get(); }
MakiDecoMeshBrush* MakiDecorator::MeshBrush() const { return _meshBrush.get(); }
MakiDecoRollSheetBrush* MakiDecorator::RollSheetBrush() const { return _rollSheetBrush.get(); }

void MakiDecorator::Start() {
    // Looked up again so that a tool added to the object since Awake is found too.
    FindTools();
    // The kitchen may switch decorating on (and refresh the tool) before this object's first frame.
    if (!_decoEnabled) OnSelectedMakiDecoChanged(MakiDecoType::None);
}

void MakiDecorator::OnEnable() {
    // The handler captures this object, so the subscription must not outlive it; the id is kept
    // because Remove needs it. A change made while this object is disabled is not heard and needs
    // RefreshSelectedDecoType afterwards.
    _subscription = MakiManager::Instance()->OnSelectedMakiDecoChangedEvent().Add(
        [this](MakiDecoType type) { OnSelectedMakiDecoChanged(type); });
}

void MakiDecorator::OnDisable() {
    // A negative id means there is no subscription, so a second call leaves the event alone.
    if (_subscription < 0) return;
    MakiManager::Instance()->OnSelectedMakiDecoChangedEvent().Remove(_subscription);
    _subscription = -1;
}

MakiDecoConfig* MakiDecorator::ConfigOf(MakiDecoType type) const {
    auto it = _configList.find(type);
    return it == _configList.end() ? nullptr : it->second.get();
}

// Goes straight to the handler, because setting the manager's type to the value it already has
// would raise no event and the tool would stay off.
void MakiDecorator::RefreshSelectedDecoType() { OnSelectedMakiDecoChanged(MakiManager::Instance()->SelectedDecoType()); }

void MakiDecorator::SwitchAllToolsOff() {
    // Any of the four tools may be absent from the object, so each handle is tested by itself.
    if (MakiPainter* painter = _painter.get()) painter->set_enabled(false);
    if (MakiDecoParticleBrush* brush = _particleBrush.get()) brush->set_enabled(false);
    if (MakiDecoMeshBrush* brush = _meshBrush.get()) brush->set_enabled(false);
    if (MakiDecoRollSheetBrush* brush = _rollSheetBrush.get()) brush->set_enabled(false);
}

void MakiDecorator::Update() {
    if (!_decoEnabled) return;
    UIAppearanceController* menu = decoTableViewAppearanceController.get();
    UIAppearanceController* done = doneButtonAppearanceController.get();
    if (rt::Input::GetMouseButtonDown(0)) {
        // The two tests differ: the menu hides only when the press is clear of the UI, the done
        // button whenever the press is not on that button. A press on the menu thus leaves the
        // menu up but hides the done button.
        if (menu && !rt::EventSystem::current().IsPointerOverGameObject()) menu->Hide();
        if (done && !rt::EventSystem::current().IsPointerOverObject(rt::Input::mousePosition(), done->gameObject(), true))
            done->Hide();
    } else if (rt::Input::GetMouseButtonUp(0)) {
        // Both are shown again on any release, wherever the pointer is by then and whether or not
        // the press hid them.
        if (menu) menu->ShowAfterDelay();
        if (done) done->ShowAfterDelay();
    }
}

void MakiDecorator::OnSelectedMakiDecoChanged(MakiDecoType type) {
    // Switching off comes before the early returns, so None or a type without a config leaves no
    // tool of the previous choice running.
    SwitchAllToolsOff();
    if (type == MakiDecoType::None) return;
    MakiDecoConfig* config = ConfigOf(type);
    if (!config) {
        rt::Log::Warning("MakiDecorator: decoration {} has no config", NameOf(type));
        return;
    }
    switch (config->makiDecoModelType) {
        case MakiDecoModelType::Paint:
            if (MakiPainter* painter = _painter.get()) {
                painter->set_enabled(true);
                painter->brush.SetBrushTexture(config->brushTexture.get());
                // The painter's brush is reused from one decoration to the next. Both branches
                // must set the blending, or a decoration without a colour of its own would be
                // painted in the last one's colour.
                if (config->useColor) {
                    painter->brush.SetColorBlending(PaintBrush::ColorBlendType::UseColor);
                    painter->brush.SetColor(config->brushColor);
                } else {
                    painter->brush.SetColorBlending(PaintBrush::ColorBlendType::UseBrush);
                }
            }
            break;
        case MakiDecoModelType::Particle:
            // Configured on every choice: a kept emitter then makes the new decoration's grains.
            if (MakiDecoParticleBrush* brush = _particleBrush.get()) {
                brush->set_enabled(true);
                brush->Configure(type, config->decoPrefabs);
                brush->SetBrushParticlePrefab(config->decoParticle.get());
                brush->interval = config->spawnInterval;
                brush->SetAudioClip(config->seAudioClip.get());
            }
            break;
        case MakiDecoModelType::Mesh:
            if (MakiDecoMeshBrush* brush = _meshBrush.get()) {
                brush->set_enabled(true);
                // One mesh brush serves all mesh decorations, so every setting is written on each
                // choice, the false flags included; one left out would carry over from the
                // decoration before. A setting added to the config needs its line here.
                brush->brushPrefabs = config->decoPrefabs;
                brush->decoType = type;
                brush->interval = config->spawnInterval;
                brush->minDistance = config->minSpawnDistance;
                brush->UseBrashColor = config->useColor;
                brush->BrashColor = config->brushColor;
                brush->isScaleRandomized = config->isScaleRandomized;
                brush->isAlphaRandomized = config->isAlphaRandomized;
                brush->SetAudioClip(config->seAudioClip.get());
            }
            break;
        case MakiDecoModelType::RollSheet:
            if (MakiDecoRollSheetBrush* brush = _rollSheetBrush.get()) {
                brush->set_enabled(true);
                // ApplySheet reads the config, so it has to be set first. The sheet goes on at
                // once, without a tap, and the tool stays enabled so that a later tap on the rice
                // can apply it again.
                brush->SetConfig(config);
                brush->ApplySheet();
            }
            break;
    }
}

RT_REGISTER_COMPONENT(MakiDecorator);
RT_REGISTER_COMPONENT(MakiDecoConfig);

}  // namespace sushi
