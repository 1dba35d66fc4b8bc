#pragma once
#include <map>
#include <memory>
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/kitchen/base/KitchenBaseManager.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"

namespace rt {
class Mesh;
class Material;
}  // namespace rt

namespace sushi {

class NigiriNetaConfig;

// The nigiri kitchen's service: its plate and turntable sizes, where a resting piece goes, the
// fish of this visit with its configurations, and the chosen decoration.
class NigiriManager : public KitchenBaseManager<NigiriManager> {
public:
    using NigiriNetaType = SushiConfig::NigiriNetaType;
    using NigiriDecoType = SushiConfig::NigiriDecoType;
    using NigiriDecoChangedEvent = rt::Signal<NigiriDecoType>;

    float GetPlateRadius() const override { return 1.24f; }
    float GetTurntableRadius() const override { return 1.25f; }
    // True from the touch that takes a topping slice until that drag ends.
    bool IsNetaDragged = false;
    // The topping of the fish caught in the aquarium.
    NigiriNetaType SelectedNetaType = NigiriNetaType::None;
    // Every fish's configuration, filled by the kitchen scene's reference list.
    std::map<NigiriNetaType, rt::Ref<NigiriNetaConfig>> NigiriNetaConfigs;

    // The decoration chosen in the menu; a change is announced, the same value is not.
    NigiriDecoType SelectedDecoType() const { return _selectedDecoType; }
    void SetSelectedDecoType(NigiriDecoType type) {
        if (type == _selectedDecoType) return;
        _selectedDecoType = type;
        OnSelectedNigiriDecoChangedEvent().Raise(type);
    }
    NigiriDecoChangedEvent& OnSelectedNigiriDecoChangedEvent() {
        if (!_onSelectedNigiriDecoChanged) _onSelectedNigiriDecoChanged = std::make_unique<NigiriDecoChangedEvent>();
        return *_onSelectedNigiriDecoChanged;
    }

    // The shared mesh and material of the first skinned renderer in the selected fish's slice
    // template; null when there is no configuration or no such renderer.
    rt::Mesh* GetMeshOfSelectedFishNeta() const;
    rt::Material* GetMaterialOfSelectedFishNeta() const;

    // Counts the NigiriNeta markers under the sushi objects, each by its grains.
    void AnalyzeIngredients(const std::vector<rt::GameObject*>& sushiObjects);

    using KitchenBaseManager<NigiriManager>::AddNetaOnSyari;
    using KitchenBaseManager<NigiriManager>::AddNetaCount;

private:
    NigiriDecoType _selectedDecoType = NigiriDecoType::None;
    std::unique_ptr<NigiriDecoChangedEvent> _onSelectedNigiriDecoChanged;
};

}  // namespace sushi
