/*
 * Turns requests such as "next row" or "previous range" into a target position and moves the table
 * there, at once or over time. A step picks a row, ScrollToRow limits it to existing rows, and
 * ScrollTo limits the position, stops a running animation and either sets the position or starts a
 * routine that writes it frame by frame. The state becomes Scrolling only through Stepped, and
 * further steps are refused until the routine, a cancel, an immediate scroll or disabling sets it
 * back to Stopped.
 */
#pragma once
#include <algorithm>
#include <optional>

#include "game/ui/tableview/BaseSimpleTableViewController.h"
#include "game/ui/tableview/TableView.h"
#include "runtime/anim/AnimationCurve.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Routine.h"
#include "runtime/core/Time.h"

namespace sushi {

// Moves one table view in steps of whole rows or whole ranges, with a short eased animation
// and a sound; T is the layout kind of the table.
template <typename T>
class ScrollingEventsHandler : public rt::Behaviour {
public:
    enum class ScrollState : int { Stopped = 0, Scrolling = 1 };
    using TableViewType = typename TableViewKind<T>::type;

    // Neither Describe below lists it, so it has to be set from code; without it the motion is
    // linear.
    std::optional<rt::AnimationCurve> scrollAnimationCurve;  // maps time progress to position progress
    rt::Ref<rt::AudioSource> scrollingSE;                    // serialized
    static constexpr float DURATION_OF_SCROLL_ANIMATION = 0.7f;

    // Used by ScrollToPrevRange only. While it is 0 and rows are visible, that step merely aligns
    // the first visible row.
    int NumberOfWholeVisibleItems = 0;  // set by the owning controller

    virtual TableViewType* GetTableView() = 0;

    bool IsScrolling() const { return _currentScrollState == ScrollState::Scrolling; }
    ScrollState CurrentScrollState() const { return _currentScrollState; }

    // Goes straight to StartAnimation, so it takes 2 seconds, plays no sound and does not itself
    // set the Scrolling state.
    void ScrollToTopAnimated() { StartAnimation(0, 2); }
    // Rows count from 0, so this aims at the eleventh one. GetScrollYForRow limits the row: a list
    // of 4 rows aims at row 3.
    void ScrollToRow10Animated() {
        if (auto* t = Table(); t && t->numberOfRows() > 0) StartAnimation(t->GetScrollYForRow(10, true), 2);
    }
    void ScrollToBottomImmediate() {
        if (auto* t = Table()) ScrollTo(t->scrollableHeight(), true);
    }
    void ScrollToRowImmediate(int row) { ScrollToRow(row, true); }

    // Aligns the view to the start of its first visible row. A position outside the content, as
    // while a drag overshoots an end, is left alone.
    void ScrollToCurrentRow() {
        auto* t = Table();
        if (!t || IsScrolling()) return;
        const float y = t->scrollY();
        if (y >= 0 && y <= t->scrollableHeight()) Stepped(ScrollToRow(t->topVisibleRow(), false));
    }
    void ScrollToNextRow() {
        auto* t = Table();
        if (!t || IsScrolling() || !t->CanScrollToNextRow()) return;
        Stepped(ScrollToRow(t->topVisibleRow() + 1, false));
    }
    void ScrollToPrevRow() {
        auto* t = Table();
        if (!t || IsScrolling() || !t->CanScrollToPrevRow()) return;
        Stepped(ScrollToRow(t->topVisibleRow() - 1, false));
    }
    void ScrollToNextRange() {
        auto* t = Table();
        if (!t || IsScrolling()) return;
        const auto range = t->visibleRowRange();
        // The last visible row, perhaps cut off, becomes the first one. With 20 rows and rows 5 to
        // 8 visible, the target 8 is below 20 - 4 + 2 = 18 and is used; with rows 14 to 18
        // visible, 18 is not below 17, so the list goes to its end.
        const int target = range.from + range.count - 1;
        if (target < t->numberOfRows() - range.count + 2)
            Stepped(ScrollToRow(target, false));
        else
            Stepped(ScrollToBottom(false));
    }
    void ScrollToPrevRange() {
        auto* t = Table();
        if (!t || IsScrolling()) return;
        const auto range = t->visibleRowRange();
        const int n = NumberOfWholeVisibleItems;
        // With row 8 first, 3 whole items and 4 rows in view, the target is row 5, so rows 5 to 7
        // come in ahead of row 8.
        int target = range.from - n;
        if (n >= range.count) --target;
        Stepped(ScrollToRow(std::max(0, target), false));
    }
    // True when an animation started.
    bool ScrollToBottom(bool isImmediate) {
        auto* t = Table();
        return t ? ScrollTo(t->scrollableHeight(), isImmediate) : false;
    }
    // Leaves the table where the animation had brought it. The state is reset by hand because a
    // stopped routine never reaches its own reset.
    void CancelCurrentScrolling() {
        if (_scrollAnimationCoroutine) {
            StopRoutine(_scrollAnimationCoroutine);
            _scrollAnimationCoroutine = {};
            _currentScrollState = ScrollState::Stopped;
        }
    }

protected:
    void OnDisable() override {
        _scrollAnimationCoroutine = {};  // routines end with the behaviour
        // Otherwise IsScrolling would stay true and block the steps after the behaviour is enabled
        // again.
        _currentScrollState = ScrollState::Stopped;
    }

    // The table, asked for once it is needed (never while the handler is being made).
    TableView* Table() {
        // A null answer is not remembered, so the table is asked for again on the next call.
        if (!m_tableView) m_tableView = GetTableView();
        return m_tableView.get();
    }

private:
    // The position is kept within the content; true when an animation started.
    bool ScrollTo(float y, bool immediate) {
        auto* t = Table();
        if (!t) return false;
        y = std::clamp(y, 0.0f, t->scrollableHeight());
        StopAnimation();
        // False tells Stepped that nothing is running, so the state stays Stopped.
        if (immediate) {
            t->set_scrollY(y);
            _currentScrollState = ScrollState::Stopped;
            return false;
        }
        if (auto* se = scrollingSE.get(); se && se->clip) se->Play();
        return StartAnimation(y, DURATION_OF_SCROLL_ANIMATION);
    }
    bool ScrollToRow(int row, bool immediate) {
        auto* t = Table();
        // With no rows the upper limit below would be -1, which std::clamp does not allow.
        if (!t || t->numberOfRows() == 0) return false;
        row = std::clamp(row, 0, t->numberOfRows() - 1);
        return ScrollTo(t->GetScrollYForRow(row, true), immediate);
    }
    void Stepped(bool animating) {
        if (animating) _currentScrollState = ScrollState::Scrolling;
    }
    void StopAnimation() {
        if (_scrollAnimationCoroutine) StopRoutine(_scrollAnimationCoroutine);
        _scrollAnimationCoroutine = {};
    }
    bool StartAnimation(float y, float time) {
        auto* t = Table();
        if (!t) return false;
        // Limited here as well, since the top and row 10 scrolls do not pass through ScrollTo.
        y = std::clamp(y, 0.0f, t->scrollableHeight());
        StopAnimation();
        _scrollAnimationCoroutine = StartRoutine(AnimateToScrollY(y, time));
        // A routine that has already ended counts as no animation; otherwise Stepped would set a
        // Scrolling state that nothing is left to clear.
        return _scrollAnimationCoroutine && IsRoutineRunning(_scrollAnimationCoroutine);
    }
    rt::Routine AnimateToScrollY(float y, float time) {
        const float startTime = rt::Time::time();
        const float start = Table()->scrollY();
        for (;;) {
            auto* t = Table();
            if (!t) co_return;
            const float now = rt::Time::time();
            if (now < startTime + time && time > 0) {
                float p = (now - startTime) / time;
                if (scrollAnimationCurve) p = scrollAnimationCurve->Evaluate(p);
                // From 100 to 300 in 0.7 seconds, half the time gives p = 0.5 and position 200
                // when no curve is set.
                t->set_scrollY(start + p * (y - start));
                co_await rt::EndOfFrame();
                continue;
            }
            // Written exactly, so the end position depends neither on the frame rate nor on the
            // last value of the curve.
            t->set_scrollY(y);
            _scrollAnimationCoroutine = {};
            _currentScrollState = ScrollState::Stopped;
            co_return;
        }
    }

    rt::Ref<TableView> m_tableView;
    ScrollState _currentScrollState = ScrollState::Stopped;
    rt::RoutineHandle _scrollAnimationCoroutine;
};

// Supplies the serialized horizontal table. The template has no Describe of its own, so its
// scrollingSE is listed here.
class ScrollingEventsHandlerHorizontal final : public ScrollingEventsHandler<rt::HorizontalLayoutGroup> {
public:
    rt::Ref<HorizontalTableView> _tableView;  // serialized

    static void Describe(rt::Fields<ScrollingEventsHandlerHorizontal>& f) {
        f.Field("scrollingSE", &ScrollingEventsHandlerHorizontal::scrollingSE)
            .Field("_tableView", &ScrollingEventsHandlerHorizontal::_tableView);
    }
    HorizontalTableView* GetTableView() override { return _tableView.get(); }
};

class ScrollingEventsHandlerVertical final : public ScrollingEventsHandler<rt::VerticalLayoutGroup> {
public:
    rt::Ref<VerticalTableView> _tableView;  // serialized

    static void Describe(rt::Fields<ScrollingEventsHandlerVertical>& f) {
        f.Field("scrollingSE", &ScrollingEventsHandlerVertical::scrollingSE)
            .Field("_tableView", &ScrollingEventsHandlerVertical::_tableView);
    }
    VerticalTableView* GetTableView() override { return _tableView.get(); }
};

}  // namespace sushi
