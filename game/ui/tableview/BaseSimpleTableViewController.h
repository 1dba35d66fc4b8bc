#pragma once
#include "game/app/DeviceUtils.h"
#include "game/ui/tableview/ITableViewDataSource.h"
#include "game/ui/tableview/TableView.h"
#include "runtime/core/Behaviour.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/VerticalLayoutGroup.h"

namespace sushi {

// The table kind that lays its rows out like the layout group T.
template <typename T>
struct TableViewKind;
template <>
struct TableViewKind<rt::HorizontalLayoutGroup> {
    using type = HorizontalTableView;
};
template <>
struct TableViewKind<rt::VerticalLayoutGroup> {
    using type = VerticalTableView;
};

// The data source of one finite table view; T is the layout kind (horizontal or vertical).
template <typename T>
class BaseSimpleTableViewController : public rt::Behaviour, public ITableViewDataSource {
public:
    using TableViewType = typename TableViewKind<T>::type;

    virtual TableViewType* GetTableView() = 0;
    int GetNumberOfRowsForTableView(TableView*) override { return m_numRows; }
    float GetHeightForRowInTableView(TableView*, int) override { return 0; }
    TableViewCell* GetCellForRowInTableView(TableView*, int) override { return nullptr; }

protected:
    void Start() override {
        Initialize();
        if (auto* table = GetTableView()) table->set_dataSource(this);
    }
    virtual void Initialize() {
        _isTablet = DeviceUtils::IsTablet();
        _isWidePhone = DeviceUtils::IsWidePhone();
    }

    int m_numRows = 0;
    int m_numInstancesCreated = 0;
    bool _isTablet = false;
    bool _isWidePhone = false;
};

}  // namespace sushi
