#pragma once
#include <string>
#include <vector>

#include "game/kitchen/base/KitchenLoopTableViewBaseController.h"
#include "game/kitchen/maki/MakiDecoConfig.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/SpriteAtlas.h"

namespace sushi {

class MakiDecorator;

// The maki decoration menu: the decorator's decorations, then its outer sheets, as round icons
// in cells; the choice becomes the kitchen's decoration.
class MakiDecoTableViewController : public KitchenLoopTableViewBaseController {
public:
    rt::Ref<MakiDecorator> decorator;  // serialized
    // serialized: where a decoration without its own picture takes "neta_{id}"
    rt::Ref<rt::SpriteAtlas> iconAtlas;

    static void Describe(rt::Fields<MakiDecoTableViewController>& f);

    // Outer sheets have ids above this one.
    static constexpr int kRollSheetIdsAbove = 3990;

    const std::vector<rt::Ref<MakiDecoConfig>>& Configs() const { return configs; }
    int IndexOfType(SushiConfig::MakiDecoType type) const;  // -1 when the menu lacks it
    void OnItemClicked(int itemIndex);

    TableViewCell* GetCellForItemInTableView(LoopTableView* view, int position) override;

protected:
    void Start() override;
    void Initialize() override;
    void OnSelectedItemChanged(int index) override;
    std::string GetKeyNameOfLastSelectedItemIndex() const override {
        return LastSelectedItemIndexKey("MakiDecoTableViewController");
    }
    int NumberOfSelectableItems() override { return static_cast<int>(configs.size()); }

private:
    bool IsFilled(int itemIndex) const;
    void OnReloaded();

    std::vector<rt::Ref<MakiDecoConfig>> configs;
};

}  // namespace sushi
