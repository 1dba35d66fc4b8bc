#pragma once
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/geometry/MeshSplit.h"

namespace rt {

// Where a splitting component puts the texture coordinates of the cut faces it makes on this
// object: a rectangle of the object's texture (scene values).
class CutFaceUvMapper : public Component {
public:
    Vec2 targetStart{0, 0};  // serialized
    Vec2 targetSize{1, 1};   // serialized
    bool square = true;      // serialized
    bool centering = true;   // serialized

    static void Describe(Fields<CutFaceUvMapper>& f) {
        f.Field("targetStart", &CutFaceUvMapper::targetStart)
            .Field("targetSize", &CutFaceUvMapper::targetSize)
            .Field("square", &CutFaceUvMapper::square)
            .Field("centering", &CutFaceUvMapper::centering);
    }

    CapUvRect rect() const { return CapUvRect{targetStart, targetSize, square, centering}; }
};

}  // namespace rt
