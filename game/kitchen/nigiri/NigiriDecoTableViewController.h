#pragma once
#include <string>
#include <vector>

#include "game/kitchen/base/KitchenLoopTableViewBaseController.h"
#include "game/kitchen/nigiri/NigiriDecoConfig.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace sushi {

class NigiriDecorator;

// The nigiri decoration menu: a row of cells of round icons, one per decoration in the
// decorator's order; the choice becomes the kitchen's decoration.
class NigiriDecoTableViewController : public KitchenLoopTableViewBaseController {
public:
    rt::Ref<NigiriDecorator> decorator;  // serialized

    static void Describe(rt::Fields<NigiriDecoTableViewController>& f);

    const std::vector<rt::Ref<NigiriDecoConfig>>& Configs() const { return configs; }
    void OnItemClicked(int itemIndex);

    TableViewCell* GetCellForItemInTableView(LoopTableView* view, int position) override;

protected:
    void Start() override;
    void Initialize() override;
    void OnSelectedItemChanged(int index) override;
    std::string GetKeyNameOfLastSelectedItemIndex() const override {
        return LastSelectedItemIndexKey("NigiriDecoTableViewController");
    }
    int NumberOfSelectableItems() override { return static_cast<int>(configs.size()); }

private:
    bool IsFilled(int itemIndex) const;
    void OnReloaded();

    std::vector<rt::Ref<NigiriDecoConfig>> configs;
};

}  // namespace sushi
