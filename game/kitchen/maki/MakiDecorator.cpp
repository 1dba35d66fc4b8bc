#include "game/kitchen/maki/MakiDecorator.h"

#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiPainter.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

#include <string>

namespace sushi {

namespace {

// Logs print an enumeration's name, not its number.
template <typename E>
std::string NameOf(E value) {
    const char* name = rt::EnumTraits<E>::Info().NameOf(static_cast<int>(value));
    return name ? name : std::to_string(static_cast<int>(value));
}

}  // namespace

void MakiDecorator::Awake() { BuildConfigList(); }

void MakiDecorator::BuildConfigList() {
    // Sheets first, so a decoration of the same type replaces its sheet.
    _configList.clear();
    for (const auto* list : {&rollSheetConfigs, &decoConfigs})
        for (const auto& ref : *list)
            if (const MakiDecoConfig* config = ref.get()) _configList[config->DecoType()] = ref;
}

void MakiDecorator::Start() {
    _painter = GetComponent<MakiPainter>();
    // The kitchen may switch decorating on (and refresh the tool) before this object's first frame.
    if (!_decoEnabled) OnSelectedMakiDecoChanged(MakiDecoType::None);
}

void MakiDecorator::OnEnable() {
    _subscription = MakiManager::Instance()->OnSelectedMakiDecoChangedEvent().Add(
        [this](MakiDecoType type) { OnSelectedMakiDecoChanged(type); });
}

void MakiDecorator::OnDisable() {
    if (_subscription < 0) return;
    MakiManager::Instance()->OnSelectedMakiDecoChangedEvent().Remove(_subscription);
    _subscription = -1;
}

const MakiDecoConfig* MakiDecorator::ConfigOf(MakiDecoType type) const {
    auto it = _configList.find(type);
    return it == _configList.end() ? nullptr : it->second.get();
}

void MakiDecorator::RefreshSelectedDecoType() { OnSelectedMakiDecoChanged(MakiManager::Instance()->SelectedDecoType()); }

void MakiDecorator::SwitchAllToolsOff() {
    if (MakiPainter* painter = _painter.get()) painter->set_enabled(false);
}

void MakiDecorator::OnSelectedMakiDecoChanged(MakiDecoType type) {
    SwitchAllToolsOff();
    if (type == MakiDecoType::None) return;
    const MakiDecoConfig* config = ConfigOf(type);
    if (!config) {
        rt::Log::Warning("MakiDecorator: decoration {} has no config", NameOf(type));
        return;
    }
    switch (config->makiDecoModelType) {
        case MakiDecoModelType::Paint:
            if (MakiPainter* painter = _painter.get()) {
                painter->set_enabled(true);
                painter->brush.SetBrushTexture(config->brushTexture.get());
                if (config->useColor) {
                    painter->brush.SetColorBlending(PaintBrush::ColorBlendType::UseColor);
                    painter->brush.SetColor(config->brushColor);
                } else {
                    painter->brush.SetColorBlending(PaintBrush::ColorBlendType::UseBrush);
                }
            }
            break;
        case MakiDecoModelType::Particle:
        case MakiDecoModelType::Mesh:
        case MakiDecoModelType::RollSheet:
            rt::Log::Warning("MakiDecorator: no tool for {} decorations yet", NameOf(config->makiDecoModelType));
            break;
    }
}

RT_REGISTER_COMPONENT(MakiDecorator);
RT_REGISTER_COMPONENT(MakiDecoConfig);

}  // namespace sushi
