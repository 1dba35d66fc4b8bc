#pragma once
#include <array>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/ui/UIRect.h"

namespace rt {

class Canvas;

// The rectangle of an interface element, kept beside the object's Transform.
//
// The element's rectangle is placed in its parent's rectangle by anchors (fractions of the
// parent), a pivot (fraction of its own rectangle), the anchored position (pivot offset from
// the anchor point) and the size delta (size beyond the anchors' span). The rect transform
// writes the resulting local position into the Transform, so the Transform's world matrix maps
// the element's local units to screen pixels (a root canvas sits at the screen centre scaled by
// its scale factor). Moving the Transform directly moves the anchored position with it.
// Rotation and scale of the Transform apply as usual.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    static void Describe(Fields<RectTransform>& f) {
        f.Field("anchorMin", &RectTransform::_anchorMin)
            .Field("anchorMax", &RectTransform::_anchorMax)
            .Field("pivot", &RectTransform::_pivot)
            .Field("anchoredPosition", &RectTransform::_anchoredPosition)
            .Field("sizeDelta", &RectTransform::_sizeDelta);
    }

    Vec2 anchorMin() const { return _anchorMin; }
    void set_anchorMin(Vec2 v);
    Vec2 anchorMax() const { return _anchorMax; }
    void set_anchorMax(Vec2 v);
    Vec2 pivot() const { return _pivot; }
    void set_pivot(Vec2 v);
    Vec2 anchoredPosition() const;
    void set_anchoredPosition(Vec2 v);
    Vec2 sizeDelta() const { return _sizeDelta; }
    void set_sizeDelta(Vec2 v);
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void set_offsetMin(Vec2 v);
    void set_offsetMax(Vec2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local units, relative to the pivot.
    UIRect rect() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    std::array<Vec3, 4> GetLocalCorners() const;
    // Screen-space bounding box of the corners.
    UIRect ScreenRect() const;
    // The point of the element's plane under a screen point, in local units; false when the
    // element is seen edge-on.
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    RectTransform* parentRect() const;

    // Puts the computed local position into the Transform (after taking over any move made to
    // the Transform directly). The canvas update runs it for every element top-down.
    void Apply();
    void ApplyTree();

private:
    UIRect ParentRect() const;
    Vec3 ComputeLocalPosition() const;
    void Absorb() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    mutable Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
    mutable Vec3 _written{0, 0, 0};
    mutable bool _hasWritten = false;
};

}  // namespace rt
