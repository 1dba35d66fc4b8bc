/*
 * Drives a looping carousel by moving one holder sideways and recycling the cells that sit at
 * fixed places inside it. Start measures how many slots fit, then runs a reload left waiting by an
 * earlier set_DataSource; the reload counts the items and lays out cells around the first one.
 * Each Update reads the touches before it looks at the cells, so the centre index and both ends
 * are corrected for the holder's newest position. Drags, snaps and scroll calls meet in the
 * holder's x, and the cells simply follow it. The InertialMove state marks a running animation and
 * keeps a second one from starting until it ends or a new layout cancels it.
 */
#include "game/ui/tableview/LoopTableView.h"

#include <algorithm>
#include <cmath>

#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

namespace {
constexpr const char* kMouseCaptureTag = "MouseCapture";
// Enough passes for a holder that jumped many cells in one frame; each pass moves one cell
// per side at most.
constexpr int kMaxCellPassesPerFrame = 256;

bool IsOverMouseCapture(rt::Vec2 screen) {
    return rt::EventSystem::current().IsPointerOverObjectWithTag(screen, kMouseCaptureTag);
}
}  // namespace

// The default test looks up gameObject() when a touch is checked, not while the component is being
// constructed. Owners may replace the function; an empty one turns dragging off, because
// HandleTouches tests for it.
LoopTableView::LoopTableView() {
    IsPointOverTableView = [this](rt::Vec2 screen) {
        if (IsOverMouseCapture(screen)) return false;
        return rt::EventSystem::current().IsPointerOverObject(screen, gameObject(), true);
    };
}

// The count is asked for once and then kept until ReloadData sets it back to -1. Without a source
// it stays at -1, so the next call asks again. A negative answer from the source becomes 0.
int LoopTableView::NumberOfItems() {
    if (_numberOfItems < 0) {
        auto* source = DataSource();
        if (!source) return 0;
        _numberOfItems = std::max(0, source->GetNumberOfItemsForTableView(this));
    }
    return _numberOfItems;
}

// A callback set after initialization runs at once, so a late subscriber does not miss the event.
void LoopTableView::set_OnInitializationCompleted(std::function<void()> callback) {
    _onInitializationCompleted = std::move(callback);
    if (_isInitialized && _onInitializationCompleted) _onInitializationCompleted();
}

// A source that is an rt::Object and has since been destroyed gives null here, not a dangling
// pointer. Any other source cannot be checked this way, so it has to stay alive while it is set.
ILoopTableViewDataSource* LoopTableView::DataSource() const {
    if (!_dataSourceObject.empty() && !_dataSourceObject.object()) return nullptr;
    return _dataSource;
}

void LoopTableView::set_DataSource(ILoopTableViewDataSource* source) {
    _dataSource = source;
    _dataSourceObject.assign(dynamic_cast<const rt::Object*>(source));
    if (_isInitialized)
        ReloadData();
    else
        _reloadPending = true;  // the slots are not measured yet
}

// The remainder takes the sign of the index in C++, so negatives are lifted by n: with 5 items, -1
// gives 4 and 7 gives 2. It reads the cached count, so callers fetch NumberOfItems first; with no
// count the index comes back unchanged.
int LoopTableView::NormalizeItemIndex(int index) const {
    const int n = _numberOfItems;
    if (n <= 0) return index;
    const int m = index % n;
    return m < 0 ? m + n : m;
}

// This also reads the cached count, and the "not asked yet" value of -1 counts as inert.
bool LoopTableView::IsInert() const { return cellWidth <= 0 || _visibleItemCount <= 0 || _numberOfItems <= 0; }

void LoopTableView::Start() { Initialize(); }

void LoopTableView::Initialize() {
    _rt = GetComponent<rt::RectTransform>();
    // Returning here leaves _isInitialized false, so Update does nothing and a new source only
    // marks a reload as pending.
    if (!_rt) {
        rt::Log::Warning("LoopTableView: {} has no rect transform", gameObject()->name());
        return;
    }
    // The parent's width decides the number of slots, while FillLeftEnd and FillRightEnd trim
    // against this view's own rect.
    _parent = _rt->parentRect() ? _rt->parentRect() : _rt.get();
    const std::string typeName = rt::ComponentRegistry::NameOf(type());
    rt::Log::Debug("{0}: parent w={1}, h={2}", typeName, _parent->rect().width, _parent->rect().height);
    rt::Log::Debug("{0}: this   w={1}, h={2}", typeName, _rt->rect().width, _rt->rect().height);

    if (cellWidth > 0) {
        // The count is made odd so that one slot lies in the middle with equal numbers on both
        // sides. A parent 1000 wide with cells of 300 needs 4, which becomes 5, so two cells go on
        // each side.
        _visibleItemCount = std::max(1, static_cast<int>(std::ceil(_parent->rect().width / cellWidth)));
        if (_visibleItemCount % 2 == 0) ++_visibleItemCount;
    } else {
        rt::Log::Warning("{0}: cellWidth must be above 0; the view stays empty", typeName);
        _visibleItemCount = 0;
    }
    _numberOfOneSideItems = _visibleItemCount / 2;
    _cellWidthHalf = _edgeOffset = cellWidth / 2;

    _visibleCells.clear();
    _cellPool.Clear();
    _cellPool.CreateHolder(transform());

    minTouchMovementThreshold = rt::EventSystem::current().pixelDragThreshold();
    // The flag is set before the callback runs, so a source assigned inside the callback loads
    // immediately. A source assigned before Start is loaded only after the callback returns.
    _isInitialized = true;
    if (_onInitializationCompleted) _onInitializationCompleted();
    if (_reloadPending) {
        _reloadPending = false;
        ReloadData();
    }
}

void LoopTableView::ReloadData() {
    _numberOfItems = -1;
    StoreAllVisibleCells();
    // Every reload starts over at the first item.
    _centerLogicalIndex = 0;
    // Called for its effect on the cached count, which InitView's index wrapping and IsInert rely
    // on.
    NumberOfItems();
    InitView(0);
    if (OnReloadCompleted) OnReloadCompleted();
    _dataLoaded = true;
    _currentState = State::Stop;
}

TableViewCell* LoopTableView::GetReusableCell(const std::string& reuseIdentifier) {
    return _cellPool.Take(reuseIdentifier);
}

size_t LoopTableView::PooledCellCount() const { return _cellPool.Count(); }

// Jumps without animation by rebuilding the layout around the item. The count must be fetched
// first, or the index would not be wrapped.
void LoopTableView::SetCenterItemIndex(int centerItemIndex) {
    NumberOfItems();
    _centerLogicalIndex = NormalizeItemIndex(centerItemIndex);
    StoreAllVisibleCells();
    InitView(_centerLogicalIndex);
}

float LoopTableView::HolderX() const { return contentHolder ? contentHolder->anchoredPosition().x : 0.0f; }

void LoopTableView::SetHolderX(float x) {
    if (!contentHolder) return;
    rt::Vec2 p = contentHolder->anchoredPosition();
    p.x = x;
    contentHolder->set_anchoredPosition(p);
}

void LoopTableView::InitView(int centerLogicalIndex) {
    // A tween left running would write its old positions over the holder's reset to 0. The state
    // has to leave InertialMove as well, or ScrollContentHolder would turn down every later
    // animation.
    if (_tweenId) {
        rt::Tween::Cancel(_tweenId);
        _tweenId = 0;
        _currentState = State::Stop;
    }
    // The centre item is placed at x 0 inside the holder, so the holder must be at 0 too for that
    // item to lie on the centre line.
    if (contentHolder) contentHolder->set_anchoredPosition({0, 0});
    const int n = NumberOfItems();
    if (!contentHolder || IsInert()) return;
    const int c = _numberOfOneSideItems;
    // The centre and the right half come first, in order. With a single item the outermost slot on
    // each side is blank: with five slots the item fills the middle three.
    for (int k = 0; k <= c; ++k) {
        const bool blank = n == 1 && c > 0 && k == c;
        AddCell(centerLogicalIndex + k, static_cast<float>(k) * cellWidth, AddPosition::Last, blank);
    }
    // The left half runs from the far end inward. With c = 2, k = 3 and 4 give offsets -2 and -1,
    // and AscLess puts each one before the centre cell, so the list stays sorted by logical index.
    for (int k = c + 1; k <= 2 * c; ++k) {
        const int offset = k - 2 * c - 1;  // -c .. -1
        const bool blank = n == 1 && k == c + 1;
        AddCell(centerLogicalIndex + offset, static_cast<float>(offset) * cellWidth, AddPosition::AscLess, blank);
    }
}

// Returns null when there is no holder, no source or no usable cell. The fill steps report that as
// no change, so a source that yields nothing does not keep UpdateCells looping.
TableViewCell* LoopTableView::AddCell(int logicalIndex, float x, AddPosition where, bool blank) {
    auto* source = DataSource();
    if (!source || !contentHolder) return nullptr;
    TableViewCell* cell = source->GetCellForItemInTableView(this, blank ? -1 : NormalizeItemIndex(logicalIndex));
    if (!cell || cell->IsDestroyed()) return nullptr;
    cell->transform()->SetParent(contentHolder->transform(), false);
    if (auto* r = cell->GetComponent<rt::RectTransform>()) r->set_anchoredPosition({x, 0});
    CellItem item{logicalIndex, rt::Ref<TableViewCell>(cell)};
    switch (where) {
        case AddPosition::First: _visibleCells.insert(_visibleCells.begin(), item); break;
        case AddPosition::Last: _visibleCells.push_back(item); break;
        case AddPosition::AscLess: {
            auto it = std::find_if(_visibleCells.begin(), _visibleCells.end(),
                                   [&](const CellItem& c) { return c.ItemIndex > logicalIndex; });
            _visibleCells.insert(it, item);
            break;
        }
    }
    return cell;
}

void LoopTableView::StoreAllVisibleCells() {
    // Each entry is popped before its cell is stored, so the loop ends even when a cell has been
    // destroyed and its reference is null.
    while (!_visibleCells.empty()) {
        TableViewCell* cell = _visibleCells.back().Cell.get();
        _visibleCells.pop_back();
        StoreCell(cell);
    }
}

void LoopTableView::StoreCell(TableViewCell* cell) {
    if (!cell) return;
    std::erase_if(_visibleCells, [&](const CellItem& c) { return c.Cell.get() == cell; });
    _cellPool.Store(cell);
}

// The pointer leads into _visibleCells and is good only until that list changes.
LoopTableView::CellItem* LoopTableView::FindVisible(int logicalIndex) {
    for (auto& c : _visibleCells)
        if (c.ItemIndex == logicalIndex && c.Cell) return &c;
    return nullptr;
}

// Gives the edge measured from the view's centre line: the holder's x, plus the cell's x inside
// it, plus the rect's own right edge.
float LoopTableView::CellRight(const CellItem& item) const {
    auto* r = item.Cell ? item.Cell->GetComponent<rt::RectTransform>() : nullptr;
    if (!r) return HolderX();
    return HolderX() + r->anchoredPosition().x + r->rect().xMax();
}

float LoopTableView::CellLeft(const CellItem& item) const {
    auto* r = item.Cell ? item.Cell->GetComponent<rt::RectTransform>() : nullptr;
    if (!r) return HolderX();
    return CellRight(item) - r->rect().width;
}

// Position inside the holder, without the holder's own offset. New neighbours are placed from it,
// so they keep their spacing wherever the holder is.
static float CellX(const LoopTableView::CellItem& item) {
    auto* r = item.Cell ? item.Cell->GetComponent<rt::RectTransform>() : nullptr;
    return r ? r->anchoredPosition().x : 0.0f;
}

void LoopTableView::Update() {
    // With fewer than two items nothing is dragged or recycled, and the layout stays as InitView
    // made it.
    if (!_isInitialized || !_dataLoaded || IsInert() || NumberOfItems() < 2) return;
    HandleTouches();
    UpdateCells();
}

void LoopTableView::UpdateCells() {
    // Cells someone else destroyed are no longer shown.
    std::erase_if(_visibleCells, [](const CellItem& c) { return !c.Cell; });
    // The steps repeat until none of them changes anything, since storing one cell or moving the
    // centre by one may call for another.
    for (int pass = 0; pass < kMaxCellPassesPerFrame; ++pass) {
        bool changed = TrackCenter();
        changed |= FillLeftEnd();
        changed |= FillRightEnd();
        if (!changed) break;
    }
}

// Moves the centre index by one once its cell lies wholly to one side of the centre line. The
// strict comparisons leave the index alone while an edge just touches the line, so it does not
// flicker between two neighbours. The index is left unwrapped and may go below 0 or past the
// count.
bool LoopTableView::TrackCenter() {
    const CellItem* item = FindVisible(_centerLogicalIndex);
    if (!item) return false;
    if (CellRight(*item) < 0) {
        ++_centerLogicalIndex;
        return true;
    }
    if (CellLeft(*item) > 0) {
        --_centerLogicalIndex;
        return true;
    }
    return false;
}

bool LoopTableView::FillLeftEnd() {
    const size_t cap = static_cast<size_t>(_visibleItemCount) + 2;
    if (_visibleCells.empty()) {
        // Everything left at once: start again from the centre item where it now lies.
        const float x = -HolderX() - GetCurrentCenterCellOffsetX();
        return AddCell(_centerLogicalIndex, x, AddPosition::Last) != nullptr;
    }
    const float limit = _rt->rect().xMin() - _edgeOffset;
    // Copied by value, because StoreCell erases this entry and AddCell may reallocate the list.
    const CellItem first = _visibleCells.front();
    if (CellRight(first) < limit) {
        if (_visibleCells.size() == 1) return false;  // keep one cell to measure from
        StoreCell(first.Cell.get());
        return true;
    }
    // A new cell's right edge meets the old one's left edge, so it is not dropped again on the
    // next pass. With a limit of -650 and cells 300 wide, a first cell whose left edge is at -600
    // gets a neighbour ending at -600, still inside the limit.
    if (CellLeft(first) >= limit && _visibleCells.size() < cap)
        return AddCell(first.ItemIndex - 1, CellX(first) - cellWidth, AddPosition::First) != nullptr;
    return false;
}

// Mirrors FillLeftEnd at the other end; an empty list is left to that method, which runs first.
bool LoopTableView::FillRightEnd() {
    const size_t cap = static_cast<size_t>(_visibleItemCount) + 2;
    if (_visibleCells.empty()) return false;
    const float limit = _rt->rect().xMax() + _edgeOffset;
    const CellItem last = _visibleCells.back();
    if (CellLeft(last) > limit) {
        if (_visibleCells.size() == 1) return false;
        StoreCell(last.Cell.get());
        return true;
    }
    if (CellRight(last) <= limit && _visibleCells.size() < cap)
        return AddCell(last.ItemIndex + 1, CellX(last) + cellWidth, AddPosition::Last) != nullptr;
    return false;
}

void LoopTableView::HandleTouches() {
    const auto& touches = rt::Input::touches();
    if (_isTouchStarted &&
        std::none_of(touches.begin(), touches.end(), [&](const rt::Touch& t) { return t.fingerId == _dragFingerId; }))
        EndDrag(_lastTouchPoint);  // the finger went without an end
    for (const rt::Touch& t : touches) {
        const bool ended = t.phase == rt::TouchPhase::Ended || t.phase == rt::TouchPhase::Canceled;
        // Endings are handled before the hit test, so a finger lifted outside the view still ends
        // its drag.
        if (ended) {
            if (_isTouchStarted && t.fingerId == _dragFingerId) EndDrag(t.position);
            continue;
        }
        if (!IsPointOverTableView || !IsPointOverTableView(t.position)) continue;
        // Only a touch that began on the carousel drags it: a finger sliding in from a
        // button, the scene or a "MouseCapture" element leaves it alone.
        if (!_isTouchStarted) {
            if (t.phase == rt::TouchPhase::Began) StartDrag(t.fingerId, t.position);
        } else if (t.fingerId == _dragFingerId) {
            ContinueDrag(t.position);
        }
    }
}

void LoopTableView::StartDrag(int fingerId, rt::Vec2 screen) {
    _isTouchStarted = true;
    _dragFingerId = fingerId;
    _startTouchPoint = _lastTouchPoint = screen;
    _swipeDirection = {0, 0};
}

float LoopTableView::HolderUnitsBetween(rt::Vec2 fromScreen, rt::Vec2 toScreen) const {
    // The holder moves in its parent's units, which need not be pixels (a scaled canvas).
    rt::RectTransform* space = contentHolder ? contentHolder->parentRect() : nullptr;
    // If either point cannot be converted, the plain pixel distance is used.
    rt::Vec2 a, b;
    if (space && space->ScreenPointToLocalPoint(fromScreen, a) && space->ScreenPointToLocalPoint(toScreen, b))
        return b.x - a.x;
    return toScreen.x - fromScreen.x;
}

void LoopTableView::ContinueDrag(rt::Vec2 screen) {
    SetHolderX(HolderX() + HolderUnitsBetween(_lastTouchPoint, screen));
    const rt::Vec2 move = screen - _lastTouchPoint;
    // A product below 0 means the finger turned back, so the swipe is measured afresh from the
    // turning point. Starting at 100, moving to 140 and then to 130 resets the start to 140; going
    // on to 120 gives a swipe of -20, not +20.
    if (move.x * _swipeDirection.x < 0) {
        _startTouchPoint = _lastTouchPoint;
        _swipeDirection = {0, 0};
    } else {
        _swipeDirection = screen - _startTouchPoint;
    }
    // A running snap keeps its state: the next animation waits for it to end.
    if (std::abs(_swipeDirection.x) > minTouchMovementThreshold && _currentState != State::InertialMove)
        _currentState = State::Swipe;
    _lastTouchPoint = screen;
}

void LoopTableView::EndDrag(rt::Vec2 screen) {
    if (!_isTouchStarted) return;
    // Applies the last stretch of movement and refreshes the swipe direction before the decisions
    // below. When the point has not moved, the direction is still recomputed from the start point.
    ContinueDrag(screen);
    _isTouchStarted = false;
    _dragFingerId = -1;
    if (_swipeDirection.x > minTouchMovementThreshold) {
        ScrollToNextCell(ScrollDirection::Rightward, touchUpEaseType, 1);
        return;
    }
    if (_swipeDirection.x < -minTouchMovementThreshold) {
        ScrollToNextCell(ScrollDirection::Leftward, touchUpEaseType, 1);
        return;
    }
    const float b = GetCurrentCenterCellOffsetX();
    if (std::abs(b) > minTouchMovementThreshold) {
        ScrollToNextCell(b > 0 ? ScrollDirection::Leftward : ScrollDirection::Rightward, touchUpEaseType, 1);
    } else if (std::abs(b) > 1e-4f && scrollDurationPerOneCell > 0) {
        // A small nudge still ends on the grid.
        const float p = HolderX();
        ScrollContentHolder(p, p - b, cellWidth / scrollDurationPerOneCell, touchUpEaseType);
    } else if (_currentState != State::InertialMove) {
        _currentState = State::Stop;
    }
}

float LoopTableView::GetCurrentCenterCellOffsetX() const {
    const float w = cellWidth;
    if (w <= 0) return 0;
    const float p = HolderX();
    // fmod keeps the sign of p and may give nearly a whole cell, so values beyond half a cell are
    // turned into the distance from the other neighbour. With w = 300, p = 320 gives 20, and p =
    // -280 gives -280 and then 20, as the nearest stop is -300.
    float b = std::fmod(p, w);
    if (std::abs(b) > w / 2) b -= w * (p > 0 ? 1.0f : -1.0f);
    return b;
}

void LoopTableView::ScrollToLeftCell() { ScrollToNextCell(ScrollDirection::Leftward, scrollEaseType, 1); }

void LoopTableView::ScrollToRightCell() { ScrollToNextCell(ScrollDirection::Rightward, scrollEaseType, 1); }

void LoopTableView::ScrollToItemIndex(int itemIndex) {
    const int n = NumberOfItems();
    if (n < 2) return;
    const int center = CenterItemIndex();
    const int target = NormalizeItemIndex(itemIndex);
    if (target == center) return;
    // Takes the shorter way round the loop. With 5 items, going from 0 to 4 gives m = -4, which
    // becomes 1: one step rightward, since moving the holder right brings lower indices to the
    // centre.
    int m = center - target;
    if (std::abs(m) > n / 2) m += center < target ? n : -n;
    ScrollToNextCell(m >= 0 ? ScrollDirection::Rightward : ScrollDirection::Leftward, scrollEaseType, std::abs(m));
}

void LoopTableView::ScrollToNextCell(ScrollDirection direction, rt::Ease easeType, int scrollItems) {
    if (NumberOfItems() < 2 || IsInert() || scrollItems < 1) return;
    const float w = cellWidth;
    const float p = HolderX();
    const float b = GetCurrentCenterCellOffsetX();
    const float d = static_cast<float>(scrollItems) * w;
    // Targets are measured from the nearest whole-cell stop, p - b. If that stop already lies more
    // than a fifth of a cell ahead, it is the target itself. With w = 300, a rightward step from p
    // = 100 goes to 0 + 300; from p = 200, b is -100 and the target is 300, where adding a cell
    // would give 600.
    float s = d;
    if (direction == ScrollDirection::Rightward && b < -0.2f * w) s = 0;
    if (direction == ScrollDirection::Leftward && b > 0.2f * w) s = 0;
    const float target = direction == ScrollDirection::Rightward ? p - b + s : p - b - s;
    // Without a positive duration the holder jumps straight to the target, which also avoids
    // dividing by zero below.
    if (scrollDurationPerOneCell <= 0) {
        if (_currentState == State::InertialMove) return;
        SetHolderX(target);
        _currentState = State::Stop;
        return;
    }
    // The speed grows with the number of cells, so a long scroll takes about as long as a short
    // one: three cells of 300 at 0.6 move at 1500 units a second.
    ScrollContentHolder(p, target, d / scrollDurationPerOneCell, easeType);
}

void LoopTableView::ScrollContentHolder(float from, float to, float speed, rt::Ease ease) {
    // A request made during an animation is dropped, not queued, so _tweenId refers to one tween
    // at a time.
    if (_currentState == State::InertialMove) return;
    _currentState = State::InertialMove;
    _tweenId = rt::Tween::Value(gameObject(), from, to, 0)
                   .SetSpeed(speed)
                   .SetEase(ease)
                   .OnUpdate([this](float v) { OnContentHolderPositionUpdate(v); })
                   .OnComplete([this] { OnContentHolderPositionComplete(); })
                   .id();
}

void LoopTableView::OnContentHolderPositionUpdate(float value) { SetHolderX(value); }

// Clearing the id keeps InitView and OnDestroy from cancelling a finished tween, and Stop lets the
// next animation start.
void LoopTableView::OnContentHolderPositionComplete() {
    _tweenId = 0;
    _currentState = State::Stop;
}

// The tween's callbacks hold this pointer, so the tween must not outlive the component.
void LoopTableView::OnDestroy() {
    if (_tweenId) rt::Tween::Cancel(_tweenId);
    _tweenId = 0;
}

RT_REGISTER_COMPONENT(LoopTableView);

}  // namespace sushi
