#pragma once

namespace sushi {

class TableView;
class TableViewCell;

// What a finite table view asks of the one that fills it.
class ITableViewDataSource {
public:
    virtual ~ITableViewDataSource() = default;
    virtual int GetNumberOfRowsForTableView(TableView* tableView) = 0;
    // The row's size along the scroll direction.
    virtual float GetHeightForRowInTableView(TableView* tableView, int row) = 0;
    virtual TableViewCell* GetCellForRowInTableView(TableView* tableView, int row) = 0;
};

}  // namespace sushi
