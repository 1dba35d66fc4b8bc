/*
 * Presents a list of colours as horizontal pages, each page being one table row whose child
 * objects are item slots. Initialize or the first page request settles how many items fit; row
 * counts and item indices then derive from that number. Pages come from the table's reuse pool or
 * the prefab and are filled in again for each row. A click updates the selection on the visible
 * pages, while others pick it up when they are next configured.
 */
#include "game/ui/tableview/PagingTableViewControllerHorizontal.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/ui/tableview/RadioCellItem.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutGroup.h"

namespace sushi {

namespace {
constexpr int kDefaultItemsInPage = 5;
}

// The prefab's first child stands for every slot's width. Zero means it can't be measured, and
// callers then skip their fitting calculation.
float PagingTableViewControllerHorizontal::SlotWidth() const {
    if (!cellPrefab || cellPrefab->transform()->childCount() == 0) return 0;
    auto* slot = cellPrefab->transform()->GetChild(0)->gameObject()->GetComponent<rt::RectTransform>();
    return slot ? slot->rect().width : 0.0f;
}

float PagingTableViewControllerHorizontal::TableWidth() const {
    auto* r = tableView ? tableView->GetComponent<rt::RectTransform>() : nullptr;
    return r ? r->rect().width : 0.0f;
}

int PagingTableViewControllerHorizontal::TemplateSlotCount() const {
    return cellPrefab ? cellPrefab->transform()->childCount() : 0;
}

// A page never promises more items than it has slots, and holds at least one.
int PagingTableViewControllerHorizontal::ClampItemsInPage(int items) const {
    // The inner max keeps the upper bound at 1 for a prefab without slots, since clamp needs its
    // bounds in order and the result is used as a divisor.
    return std::clamp(items, 1, std::max(1, TemplateSlotCount()));
}

void PagingTableViewControllerHorizontal::Initialize() {
    BaseSimpleTableViewController::Initialize();
    const float w = SlotWidth();
    // With a table 1000 wide, padding 20 and slots of 200, 960 / 200 = 4.8 is cut to 4 whole
    // items, then clamped to the slot count. An unmeasurable slot leaves the count to the fallback
    // in ItemsInPage.
    if (w > 0) _itemsInPage = ClampItemsInPage(static_cast<int>((TableWidth() - 2 * pagePaddingX) / w));
    _maxItemsInPage = TemplateSlotCount();
    // The size of colors is the item count, so only the values change here, not the length.
    for (auto& c : colors) {
        const float r = rt::Random::Range(0.0f, 1.0f), g = rt::Random::Range(0.0f, 1.0f);
        c = rt::Color{r, g, rt::Random::Range(0.0f, 1.0f), 1.0f};
    }
}

int PagingTableViewControllerHorizontal::ItemsInPage() {
    // -1 marks a count not yet worked out; the default is clamped too, so a prefab with three
    // slots gives 3.
    if (_itemsInPage == -1) {
        _itemsInPage = ClampItemsInPage(kDefaultItemsInPage);
        _maxItemsInPage = TemplateSlotCount();
    }
    return _itemsInPage;
}

void PagingTableViewControllerHorizontal::OnEnable() {
    auto* handler = GetComponent<ScrollingEventsHandlerHorizontal>();
    if (!handler) return;
    rt::Ref<ScrollingEventsHandlerHorizontal> h(handler);
    if (auto* b = nextButton.get()) {
        _nextListener = b->onClick.Add([h] {
            if (auto* x = h.get()) x->ScrollToNextRow();
        });
        _listenedNext = nextButton;
    }
    if (auto* b = prevButton.get()) {
        _prevListener = b->onClick.Add([h] {
            if (auto* x = h.get()) x->ScrollToPrevRow();
        });
        _listenedPrev = prevButton;
    }
}

void PagingTableViewControllerHorizontal::OnDisable() {
    // Listeners are removed from the buttons recorded in OnEnable, which stays correct even if
    // nextButton or prevButton was reassigned meanwhile.
    if (auto* b = _listenedNext.get()) b->onClick.Remove(_nextListener);
    if (auto* b = _listenedPrev.get()) b->onClick.Remove(_prevListener);
    _listenedNext.reset();
    _listenedPrev.reset();
}

int PagingTableViewControllerHorizontal::GetNumberOfRowsForTableView(TableView*) {
    const int per = ItemsInPage();
    const int n = static_cast<int>(colors.size());
    // Rounds up so a partly filled last page gets a row: 10 items at 4 per page give 13 / 4 = 3,
    // and no items give 0.
    return (n + per - 1) / per;
}

// Measures by building page 0 once, then caches its width for every row. When no page can be made
// it returns 0 without caching, so a later call tries again.
float PagingTableViewControllerHorizontal::PageWidth() {
    if (_pageWidth < 0) {
        auto* table = tableView.get();
        TableViewCell* page = table ? GetCellForRowInTableView(table, 0) : nullptr;
        if (!page) return 0;
        auto* r = page->GetComponent<rt::RectTransform>();
        _pageWidth = r ? r->rect().width : 0.0f;
        // The page was only needed for measuring, so it goes back to the table rather than staying
        // behind as a stray.
        table->StoreCell(page);
    }
    return _pageWidth;
}

float PagingTableViewControllerHorizontal::GetHeightForRowInTableView(TableView*, int) { return PageWidth(); }

TableViewCell* PagingTableViewControllerHorizontal::GetCellForRowInTableView(TableView* table, int row) {
    auto* prefabCell = cellPrefab ? cellPrefab->GetComponent<TableViewCell>() : nullptr;
    if (!prefabCell || !table) return nullptr;
    TableViewCell* page = table->GetReusableCell(prefabCell->reuseIdentifier());
    // Sizing and padding are applied only to new instances; a reused page already has them and
    // just needs its contents replaced.
    if (!page) {
        auto* go = rt::Instantiate(cellPrefab.get());
        go->set_name(fmt::format("CellInstance_{0}", m_numInstancesCreated++));
        page = go->GetComponent<TableViewCell>();
        const float tableWidth = TableWidth();
        if (auto* r = page->GetComponent<rt::RectTransform>())
            r->SetSizeWithCurrentAnchors(rt::RectTransform::Axis::Horizontal, tableWidth);
        const float w = SlotWidth();
        if (_pagePaddingX == -1 && w > 0) {
            if (_itemsInPage == -1) _itemsInPage = ClampItemsInPage(static_cast<int>(tableWidth / w));
            // Splits the leftover width evenly: a table of 1000 with 4 slots of 200 leaves 200, so
            // 100 on each side. If the slots are wider than the table the result is negative and
            // the layout keeps its own padding.
            _pagePaddingX = static_cast<int>(std::floor((tableWidth - w * static_cast<float>(_itemsInPage)) * 0.5f));
        }
        if (auto* layout = page->GetComponent<rt::LayoutGroup>(); layout && _pagePaddingX >= 0)
            layout->paddingLeft = layout->paddingRight = static_cast<float>(_pagePaddingX);
    }
    ConfigurePage(page, row);
    return page;
}

// Every slot is set either way, because a reused page still shows its former row. With 10 items
// and 4 per page, row 2 gives slots 0 and 1 items 8 and 9; slot 2 would be item 10 and is hidden.
void PagingTableViewControllerHorizontal::ConfigurePage(TableViewCell* page, int row) {
    const int per = ItemsInPage();
    const int slots = std::min(_maxItemsInPage, page->transform()->childCount());
    for (int k = 0; k < slots; ++k) {
        rt::GameObject* slot = page->transform()->GetChild(k)->gameObject();
        const int i = k + row * per;
        if (k >= per || i >= static_cast<int>(colors.size())) {
            slot->SetActive(false);
            continue;
        }
        slot->SetActive(true);
        if (auto* image = slot->GetComponent<rt::Image>()) image->color = colors[static_cast<size_t>(i)];
        if (auto* button = slot->GetComponent<rt::Button>()) {
            // Without clearing, a reused slot would also report the items it showed before.
            button->onClick.Clear();  // the slot's own button, set up anew for this item
            rt::Ref<PagingTableViewControllerHorizontal> self(this);
            button->onClick.Add([self, i] {
                if (auto* c = self.get()) c->OnItemClicked(i);
            });
        }
        if (auto* item = slot->GetComponent<RadioCellItem>()) {
            item->set_ItemIndex(i);
            item->set_Selected(i == _selectedItemIndex);
        }
    }
}

void PagingTableViewControllerHorizontal::OnItemClicked(int itemIndex) {
    rt::Log::Debug("selected item:{0}", itemIndex);
    _selectedItemIndex = itemIndex;
    auto* table = tableView.get();
    if (!table) return;
    for (const auto& [row, page] : table->visibleCells()) {
        if (!page) continue;
        // Inactive slots are passed over, as they may still carry an item index from an earlier
        // row.
        for (rt::Transform* slot : page->transform()->children())
            if (slot->gameObject()->activeSelf())
                if (auto* item = slot->gameObject()->GetComponent<RadioCellItem>())
                    item->set_Selected(item->ItemIndex() == itemIndex);
    }
}

// The buttons stay on screen at either end of the list; they merely stop responding.
void PagingTableViewControllerHorizontal::UpdateVisibilityOfPagerButtons() {
    auto* table = tableView.get();
    if (!table) return;
    if (auto* b = nextButton.get()) b->set_interactable(table->CanScrollToNextRow());
    if (auto* b = prevButton.get()) b->set_interactable(table->CanScrollToPrevRow());
}

RT_REGISTER_COMPONENT(PagingTableViewControllerHorizontal);

}  // namespace sushi
