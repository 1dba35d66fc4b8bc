#pragma once

namespace sushi {

class LoopTableView;
class TableViewCell;

// What a loop table view asks of the one that fills it.
class ILoopTableViewDataSource {
public:
    virtual ~ILoopTableViewDataSource() = default;
    virtual int GetNumberOfItemsForTableView(LoopTableView* tableView) = 0;
    // Not used by the view; kept for sources that size their items.
    virtual float GetHeightForItemInTableView(LoopTableView* tableView, int position) = 0;
    // A cell for the item at `position` (0 .. count - 1), from the view's pool or new. Position
    // -1 asks for a cell that shows no item.
    virtual TableViewCell* GetCellForItemInTableView(LoopTableView* tableView, int position) = 0;
};

}  // namespace sushi
