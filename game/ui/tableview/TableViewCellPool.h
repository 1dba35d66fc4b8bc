#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/ui/tableview/TableViewCell.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

// The cells a table view keeps out of sight for reuse, by reuse identifier, under a hidden
// holder beside the view.
class TableViewCellPool {
public:
    // Makes the hidden holder under `view` (again: the old one is left to its scene).
    void CreateHolder(rt::Transform* view);
    void Clear() { _cells.clear(); }

    // A kept cell with that identifier, taken out of the pool; null when none is left.
    TableViewCell* Take(const std::string& reuseIdentifier);
    // Keeps the cell for reuse, or destroys it when it cannot be reused.
    void Store(TableViewCell* cell);
    size_t Count() const;

private:
    std::map<std::string, std::vector<rt::Ref<TableViewCell>>> _cells;
    rt::Ref<rt::RectTransform> _holder;
};

}  // namespace sushi
