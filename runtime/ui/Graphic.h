#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/ui/UIDrawList.h"

namespace rt {

class Canvas;
class RectTransform;

// Something drawn on a canvas, and what the event system hits.
class Graphic : public Behaviour {
public:
    Color color = Color::White();  // serialized
    bool raycastTarget = true;     // serialized

    static void Describe(Fields<Graphic>& f) {
        f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // A colour the widgets multiply in (button and toggle tints); white by default.
    Color tint() const { return _tint; }
    void set_tint(Color c) { _tint = c; }
    Color drawColor() const;
    // Drawn shrunk by `scale` about a point in screen pixels (a held button); what it hits stays.
    void set_squeeze(float scale, Vec2 centre) {
        _squeeze = scale;
        _squeezeCentre = centre;
    }
    float squeeze() const { return _squeeze; }

    // The size the element would like for its content (layout groups, fitters); 0 = none.
    virtual Vec2 PreferredSize() const { return {0, 0}; }
    // Appends this graphic's quads in screen pixels.
    virtual void Populate(std::vector<UIQuad>& out) const = 0;

protected:
    // A quad covering the local rectangle `r` with texture coordinates `uv`.
    UIQuad MakeQuad(const UIRect& r, Vec4 uv, Color c) const;

private:
    Color _tint = Color::White();
    float _squeeze = 1;
    Vec2 _squeezeCentre{0, 0};
};

}  // namespace rt
