/*
 * Parks unused cells under an inactive holder and hands them back by identifier, the longest kept
 * first. CreateHolder has to run before Store, which destroys the cells it gets while there is no
 * holder.
 */
#include "game/ui/tableview/TableViewCellPool.h"

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"

namespace sushi {

void TableViewCellPool::CreateHolder(rt::Transform* view) {
    auto* holder = rt::GameObject::Create("ReusableCells", view->gameObject()->scene());
    holder->transform()->SetParent(view, false);
    _holder = holder->AddComponent<rt::RectTransform>();
    holder->SetActive(false);
}

TableViewCell* TableViewCellPool::Take(const std::string& reuseIdentifier) {
    auto it = _cells.find(reuseIdentifier);
    if (it == _cells.end()) return nullptr;
    auto& list = it->second;
    // A reference whose cell has been destroyed in the meantime reads as null; it is dropped and
    // the next one tried.
    while (!list.empty()) {
        TableViewCell* cell = list.front().get();
        list.erase(list.begin());
        // The cell is still a child of the inactive holder, so the caller has to reparent it
        // before it can show.
        if (cell) return cell;
    }
    return nullptr;
}

void TableViewCellPool::Store(TableViewCell* cell) {
    if (!cell) return;
    const std::string id = cell->reuseIdentifier();
    if (id.empty() || cell->NotReusable() || !_holder) {
        rt::Destroy(cell->gameObject());
        return;
    }
    _cells[id].push_back(rt::Ref<TableViewCell>(cell));
    cell->transform()->SetParent(_holder->transform(), false);
}

size_t TableViewCellPool::Count() const {
    size_t n = 0;
    for (const auto& [id, list] : _cells)
        for (const auto& c : list)
            if (c) ++n;
    return n;
}

}  // namespace sushi
