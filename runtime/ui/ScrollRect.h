#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"
#include "runtime/ui/EventHandlers.h"
#include "runtime/ui/RectTransform.h"

namespace rt {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// Moves its content inside its viewport by dragging, and keeps it moving after a flick with a
// velocity that decays (deceleration rate: the fraction of speed left after one second). An
// elastic view lets the content go past its edges with resistance and springs back; a clamped
// one never lets it. The drag events are virtual so that paging views can add to them.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;   // serialized
    Ref<RectTransform> viewport;  // serialized; this element when empty
    bool horizontal = true;       // serialized
    bool vertical = true;         // serialized
    MovementType movementType = MovementType::Elastic;  // serialized
    float elasticity = 0.1f;      // serialized
    bool inertia = true;          // serialized
    float decelerationRate = 0.135f;  // serialized
    Signal<Vec2> onValueChanged;  // the normalized position

    static void Describe(Fields<ScrollRect>& f) {
        f.Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType)
            .Field("elasticity", &ScrollRect::elasticity)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate);
    }

    Vec2 velocity() const { return _velocity; }
    void set_velocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {0, 0}; }
    bool isDragging() const { return _dragging; }

    // 0 at the left/bottom end of the content, 1 at the right/top end.
    Vec2 normalizedPosition() const;
    void set_normalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void set_horizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void set_verticalNormalizedPosition(float v);

    // The content's anchored position.
    Vec2 contentPosition() const;
    void SetContentPosition(Vec2 p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // Content and view rectangles in the viewport's local units.
    UIRect ContentBounds() const;
    UIRect ViewBounds() const;
    // How far the content must move (after moving by `delta`) to be back inside its bounds.
    Vec2 CalculateOffset(Vec2 delta) const;

    Vec2 _velocity{0, 0};
    bool _dragging = false;
    int _dragPointer = 0;
    Vec2 _pointerStartLocal{0, 0};
    Vec2 _contentStart{0, 0};
    Vec2 _prevPosition{0, 0};
    bool _hasPrev = false;
};

}  // namespace rt
RT_ENUM_NAMES(rt::MovementType, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
