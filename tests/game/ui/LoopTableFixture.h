/*
 * Sets up a loop table view on a canvas together with a source that fills it, and gives tests
 * touch input and readings of the result. The constructor wires view, holder, cell template and
 * source, then steps the world so that the source's Start can run. The source hands itself to the
 * view once the view reports that it is initialized, and from then on the view asks it for cells
 * by position. It tries the view's pool first, so `created` counts real instantiations and not
 * requests.
 */
#pragma once
#include <string>
#include <vector>

#include "game/ui/tableview/LoopTableView.h"
#include "game/ui/tableview/LoopTableViewBaseController.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/World.h"

namespace sushi::testing {

// A cell that remembers the item it shows.
class ItemCell : public TableViewCell {
public:
    // Outside the positions the tests expect, so a cell that was never filled stands out in a
    // comparison.
    int item = -100;
};

// Fills a loop table view with `count` items, counting the cells it makes.
class CountingSource : public LoopTableViewBaseController {
public:
    int count = 8;
    rt::GameObject* cellTemplate = nullptr;
    int created = 0;
    rt::Ref<LoopTableView> view;

    void Start() override {
        LoopTableViewBaseController::Start();
        // Set before the view gets its source, so the view finds the right count from the start.
        _numRows = count;
        // Waits for the view's signal, because the view may not be ready yet when this Start runs.
        view->set_OnInitializationCompleted([this] { view->set_DataSource(this); });
    }
    TableViewCell* GetCellForItemInTableView(LoopTableView* tableView, int position) override {
        // Cells under this identifier are clones of the template, which carries an ItemCell, so
        // the cast holds. Null means that the pool has none to give.
        auto* cell = static_cast<ItemCell*>(
            tableView->GetReusableCell(cellTemplate->GetComponent<TableViewCell>()->reuseIdentifier()));
        if (!cell) {
            cell = rt::Instantiate(cellTemplate)->GetComponent<ItemCell>();
            ++created;
        }
        // Needed for pooled cells as well, which still carry the number of the item they showed
        // before.
        cell->item = position;
        return cell;
    }
};

// A canvas with a view `parentWidth` wide in the middle of the screen, cells `cellWidth` wide.
struct LoopTableFixture {
    rt::testing::World world;
    rt::GameObject* canvas = uitest::MakeCanvas();
    rt::GameObject* parent = nullptr;
    LoopTableView* view = nullptr;
    rt::RectTransform* holder = nullptr;
    rt::GameObject* cellTemplate = nullptr;
    CountingSource* source = nullptr;

    explicit LoopTableFixture(int items = 8, float parentWidth = 1000, float cellWidth = 220) {
        parent = uitest::MakeRect(canvas, "Menu", {0, 0}, {parentWidth, 200});
        auto* viewImage = uitest::MakeImage(parent, "Table", {0, 0}, {parentWidth, 200});
        view = viewImage->gameObject()->AddComponent<LoopTableView>();
        view->cellWidth = cellWidth;
        holder = uitest::MakeRect(viewImage->gameObject(), "Content", {0, 0}, {0, 200})->GetComponent<rt::RectTransform>();
        view->contentHolder = holder;

        // Serves as the model for the clones and as the place to read the reuse identifier from.
        cellTemplate = rt::GameObject::CreateDetached("Cell");
        cellTemplate->AddComponent<rt::RectTransform>()->set_sizeDelta({cellWidth, 100});
        cellTemplate->AddComponent<rt::Image>();
        cellTemplate->AddComponent<ItemCell>();

        source = rt::GameObject::Create("Controller")->AddComponent<CountingSource>();
        // These fields have to be filled in before the step below, in which Start reads them.
        source->count = items;
        source->cellTemplate = cellTemplate;
        source->view = view;
        world.Step();
    }

    // Items of the visible cells, left to right.
    std::vector<int> Items() const {
        std::vector<int> out;
        for (const auto& c : view->GetVisibleCells()) out.push_back(static_cast<ItemCell*>(c.Cell.get())->item);
        return out;
    }
    float HolderX() const { return holder->anchoredPosition().x; }
    rt::Vec2 Centre() const { return view->GetComponent<rt::RectTransform>()->ScreenRect().center(); }

    // Presses at `from`, moves by `dx` pixels in `steps` frames, holds a frame and lets go.
    void Drag(rt::Vec2 from, float dx, int steps = 4) {
        rt::Input::FeedPointerDown(0, from);
        world.Step();
        for (int i = 1; i <= steps; ++i) {
            // Each position is worked out from the press point, so rounding does not add up: a
            // `dx` of -150 in four steps gives -37.5, -75, -112.5 and -150. The release at the
            // same last point adds no movement.
            rt::Input::FeedPointerMove(0, from + rt::Vec2(dx * static_cast<float>(i) / static_cast<float>(steps), 0));
            world.Step();
        }
        rt::Input::FeedPointerUp(0, from + rt::Vec2(dx, 0));
        world.Step();
    }
    void Settle() {
        // The limit of 600 keeps a view that does not come to rest from hanging the test.
        world.RunUntil([&] { return view->CurrentState() == LoopTableView::State::Stop; }, 600);
        world.Step();
    }
};

}  // namespace sushi::testing
