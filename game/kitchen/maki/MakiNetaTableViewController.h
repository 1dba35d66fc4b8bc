#pragma once
#include "runtime/ui/SpriteAtlas.h"
#include <optional>
#include <string>
#include <vector>

#include "game/data/SushiConfig.h"
#include "game/events/EventManager.h"
#include "game/kitchen/base/KitchenLoopTableViewBaseController.h"
#include "game/kitchen/maki/MakiNetaConfig.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace sushi {

class MakiNetaSpawner;
class MakiUIHandler;

// The maki kitchen's filling menu: a looping row of cells of icons; tapping one selects that
// filling and drops a piece of it, the camera item opens the camera, and the last choice is
// remembered across visits.
class MakiNetaTableViewController : public KitchenLoopTableViewBaseController {
public:
    using MakiNetaType = SushiConfig::MakiNetaType;

    rt::Ref<MakiNetaSpawner> netaSpawner;   // serialized
    rt::Ref<MakiUIHandler> makiUIHandler;   // serialized
    // serialized: where a filling without its own picture takes "neta_{id}"
    rt::Ref<rt::SpriteAtlas> iconAtlas;

    static void Describe(rt::Fields<MakiNetaTableViewController>& f) {
        auto base = f.template As<KitchenLoopTableViewBaseController>();
        KitchenLoopTableViewBaseController::Describe(base);
        f.Field("netaSpawner", &MakiNetaTableViewController::netaSpawner)
            .Field("makiUIHandler", &MakiNetaTableViewController::makiUIHandler)
            .Field("iconAtlas", &MakiNetaTableViewController::iconAtlas);
    }


    const std::vector<rt::Ref<MakiNetaConfig>>& Configs() const { return configs; }
    // The first position of a type in the menu, or 0 when it is not there.
    int IndexOfType(MakiNetaType type) const;
    int SelectableItemCount() const { return static_cast<int>(configs.size()); }

    void OnItemClicked(int index);
    void SelectPhotoNetaItem();
    void SelectPhotoNeta();

    TableViewCell* GetCellForItemInTableView(LoopTableView* view, int position) override;

    // Where the headless player taps the item now, when it is shown in the menu at rest.
    std::optional<rt::Vec2> AutoplayPointOfItem(int itemIndex) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Initialize() override;
    void OnSelectedItemChanged(int index) override;
    std::string GetKeyNameOfLastSelectedItemIndex() const override {
        return LastSelectedItemIndexKey("MakiNetaTableViewController");
    }
    int NumberOfSelectableItems() override { return static_cast<int>(configs.size()); }

private:
    void RestoreSelection();
    void OnPhotoTaken();

    std::vector<rt::Ref<MakiNetaConfig>> configs;
    bool _restored = false;
};

}  // namespace sushi
