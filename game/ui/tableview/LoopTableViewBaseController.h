#pragma once
#include "game/ui/tableview/ILoopTableViewDataSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// The smallest data source of a loop table view; the kitchen menus build on it.
class LoopTableViewBaseController : public rt::Behaviour, public ILoopTableViewDataSource {
public:
    static void Describe(rt::Fields<LoopTableViewBaseController>&) {}

    int GetNumberOfItemsForTableView(LoopTableView* tableView) override;
    float GetHeightForItemInTableView(LoopTableView* tableView, int position) override;
    TableViewCell* GetCellForItemInTableView(LoopTableView* tableView, int position) override;

protected:
    void Start() override;
    virtual void Initialize();

    int _numRows = 0;
    int _numberOfCellInstances = 0;
    bool _isTablet = false;
    bool _isWidePhone = false;
};

}  // namespace sushi
