#pragma once
#include <string>
#include <vector>

#include "game/kitchen/base/KitchenLoopTableViewBaseController.h"
#include "game/kitchen/gunkan/GunkanNozzleConfig.h"
#include "game/ui/UIAppearanceController.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace sushi {

class GunkanNozzleControllerBase;
class GunkanUIHandler;

// The gunkan topping menu: a looping row of cells of round icons, one per nozzle
// configuration; the choice is what pours. It steps aside while a topping pours.
class GunkanNetaTableViewController : public KitchenLoopTableViewBaseController {
public:
    rt::Ref<GunkanNozzleControllerBase> nozzleController;          // serialized
    rt::Ref<UIAppearanceController> tableViewAppearanceController;  // serialized
    rt::Ref<GunkanUIHandler> gunkanUIHandler;                       // serialized

    static void Describe(rt::Fields<GunkanNetaTableViewController>& f);

    const std::vector<rt::Ref<GunkanNozzleConfig>>& Configs() const { return configs; }
    // The item of a topping, or -1.
    int ItemIndexOf(SushiConfig::GunkanNetaType type) const;
    void OnItemClicked(int itemIndex);

    TableViewCell* GetCellForItemInTableView(LoopTableView* view, int position) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Initialize() override;
    void OnSelectedItemChanged(int index) override;
    std::string GetKeyNameOfLastSelectedItemIndex() const override {
        return LastSelectedItemIndexKey("GunkanNetaTableViewController");
    }
    int NumberOfSelectableItems() override { return static_cast<int>(configs.size()); }

private:
    bool IsEmptySlot(int itemIndex) const;
    void OnReloaded();
    void OnNozzleActiveChanged(bool active);
    void OnPhotoTaken();

    std::vector<rt::Ref<GunkanNozzleConfig>> configs;
    rt::Ref<GunkanNozzleControllerBase> _listenedNozzles;
    int _nozzleListener = 0;
};

}  // namespace sushi
