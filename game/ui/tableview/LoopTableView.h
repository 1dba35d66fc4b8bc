#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "game/ui/tableview/ILoopTableViewDataSource.h"
#include "game/ui/tableview/TableViewCell.h"
#include "game/ui/tableview/TableViewCellPool.h"
#include "runtime/anim/Ease.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

// An endless horizontal carousel: after the last item comes the first again. It lays out one
// screen of cells plus a spare on each side, follows the finger, snaps to whole cells, tracks
// the item in the centre and recycles cells that leave the view.
//
// Cells are kept by their unwrapped (logical) index, so they stay in order left to right even
// when the list has fewer items than slots and the same item shows twice; the data source is
// always asked for the wrapped position. The content holder and the cells are anchored at the
// centre of their parents, so their anchored x is their offset from the view's centre line.
class LoopTableView : public rt::Behaviour {
public:
    enum class State : int { Invalid = 0, Stop = 1, Swipe = 2, Flick = 3, InertialMove = 4 };
    enum class ScrollDirection : int { Leftward = 0, Rightward = 1 };
    enum class AddPosition : int { First = 0, AscLess = 1, Last = 2 };

    struct CellItem {
        int ItemIndex = 0;  // logical: not wrapped
        rt::Ref<TableViewCell> Cell;
    };

    rt::Ref<rt::RectTransform> contentHolder;         // serialized
    float cellWidth = 0;                              // serialized
    rt::Ease scrollEaseType = rt::Ease::OutQuint;     // serialized
    rt::Ease touchUpEaseType = rt::Ease::OutSine;     // serialized
    float scrollDurationPerOneCell = 0.6f;            // serialized
    float minTouchMovementThreshold = 5;              // serialized; the event system's drag threshold once started

    static void Describe(rt::Fields<LoopTableView>& f) {
        f.Field("contentHolder", &LoopTableView::contentHolder)
            .Field("cellWidth", &LoopTableView::cellWidth)
            .Field("scrollEaseType", &LoopTableView::scrollEaseType)
            .Field("touchUpEaseType", &LoopTableView::touchUpEaseType)
            .Field("scrollDurationPerOneCell", &LoopTableView::scrollDurationPerOneCell)
            .Field("minTouchMovementThreshold", &LoopTableView::minTouchMovementThreshold);
    }

    // Whether a screen point should drag the view. By default: not over an element tagged
    // "MouseCapture", and over the view or one of its descendants.
    std::function<bool(rt::Vec2 screen)> IsPointOverTableView;
    std::function<void()> OnReloadCompleted;

    LoopTableView();

    State CurrentState() const { return _currentState; }
    int NumberOfItems();
    bool IsInitialized() const { return _isInitialized; }
    bool CanScroll() { return NumberOfItems() > 1; }

    void set_OnInitializationCompleted(std::function<void()> callback);
    ILoopTableViewDataSource* DataSource() const;
    void set_DataSource(ILoopTableViewDataSource* source);

    void ReloadData();
    std::span<const CellItem> GetVisibleCells() const { return _visibleCells; }
    TableViewCell* GetReusableCell(const std::string& reuseIdentifier);

    void ScrollToLeftCell();
    void ScrollToRightCell();
    void ScrollToItemIndex(int itemIndex);
    void ScrollToNextCell(ScrollDirection direction, rt::Ease easeType, int scrollItems);
    void SetCenterItemIndex(int centerItemIndex);

    int CenterItemIndex() const { return NormalizeItemIndex(_centerLogicalIndex); }
    int VisibleItemCount() const { return _visibleItemCount; }
    int NumberOfOneSideItems() const { return _numberOfOneSideItems; }
    // The holder's distance from the nearest whole-cell position (-w/2 .. w/2).
    float GetCurrentCenterCellOffsetX() const;
    // Cells waiting in the pool, all identifiers together.
    size_t PooledCellCount() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int NormalizeItemIndex(int index) const;
    bool IsInert() const;
    void Initialize();
    void InitView(int centerLogicalIndex);
    void StoreAllVisibleCells();
    void StoreCell(TableViewCell* cell);
    TableViewCell* AddCell(int logicalIndex, float x, AddPosition where, bool empty = false);
    CellItem* FindVisible(int logicalIndex);
    float CellRight(const CellItem& item) const;
    float CellLeft(const CellItem& item) const;
    float HolderX() const;
    void SetHolderX(float x);
    void UpdateCells();
    bool TrackCenter();
    bool FillLeftEnd();
    bool FillRightEnd();
    void HandleTouches();
    void StartDrag(int fingerId, rt::Vec2 screen);
    void ContinueDrag(rt::Vec2 screen);
    void EndDrag(rt::Vec2 screen);
    float HolderUnitsBetween(rt::Vec2 fromScreen, rt::Vec2 toScreen) const;
    void ScrollContentHolder(float from, float to, float speed, rt::Ease ease);
    void OnContentHolderPositionUpdate(float value);
    void OnContentHolderPositionComplete();

    rt::Ref<rt::RectTransform> _parent, _rt;
    State _currentState = State::Invalid;
    int _numberOfItems = -1;
    bool _dataLoaded = false;
    bool _isTouchStarted = false;
    bool _isInitialized = false;
    bool _reloadPending = false;
    rt::Vec2 _startTouchPoint{0, 0}, _lastTouchPoint{0, 0}, _swipeDirection{0, 0};
    int _dragFingerId = -1;
    int _centerLogicalIndex = 0;
    int _visibleItemCount = 0;
    int _numberOfOneSideItems = 0;
    float _cellWidthHalf = 0, _edgeOffset = 0;
    ILoopTableViewDataSource* _dataSource = nullptr;
    rt::RefBase _dataSourceObject;  // when the source is an object: lets a destroyed one be noticed
    std::vector<CellItem> _visibleCells;
    TableViewCellPool _cellPool;
    std::function<void()> _onInitializationCompleted;
    uint64_t _tweenId = 0;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::LoopTableView::State,
              {{"Invalid", 0}, {"Stop", 1}, {"Swipe", 2}, {"Flick", 3}, {"InertialMove", 4}});
RT_ENUM_NAMES(sushi::LoopTableView::ScrollDirection, {{"Leftward", 0}, {"Rightward", 1}});
