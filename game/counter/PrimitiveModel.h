#pragma once
#include <memory>
#include <string>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"

namespace sushi {

class SushiPlateInfo;

// A simple coloured shape made when the object wakes: how the counter's props and characters are
// drawn until modelled meshes replace them (a MeshFilter and MeshRenderer set in the file win).
class PrimitiveModel : public rt::Component {
public:
    enum class Shape : int { Box = 0, RoundedBox = 1, Sphere = 2, Cylinder = 3, Plane = 4 };

    Shape shape = Shape::Box;            // serialized
    rt::Vec3 size{1, 1, 1};              // serialized; box sides, or diameter × height × diameter
    float roundness = 0.1f;              // serialized; rounded boxes
    rt::Color color{1, 1, 1, 1};         // serialized
    float gloss = 0.3f;                  // serialized
    std::string shader = "Standard";     // serialized

    static void Describe(rt::Fields<PrimitiveModel>& f) {
        f.Field("shape", &PrimitiveModel::shape).Field("size", &PrimitiveModel::size)
            .Field("roundness", &PrimitiveModel::roundness).Field("color", &PrimitiveModel::color)
            .Field("gloss", &PrimitiveModel::gloss).Field("shader", &PrimitiveModel::shader);
    }

    rt::Material* material() const { return _material.get(); }

protected:
    void Awake() override;

private:
    std::unique_ptr<rt::Mesh> _mesh;
    std::unique_ptr<rt::Material> _material;
};

// Adds a child shape to `parent`.
rt::GameObject* AddPrimitive(rt::Transform* parent, const char* name, PrimitiveModel::Shape shape, rt::Vec3 size,
                             rt::Color color, rt::Vec3 localPosition, rt::Vec3 euler = {0, 0, 0});
// A plate with rice and its toppings, dressed after what the record says it holds.
void BuildPlateModel(rt::GameObject& plate, const SushiPlateInfo& info);

}  // namespace sushi

RT_ENUM_NAMES(sushi::PrimitiveModel::Shape,
              {{"Box", 0}, {"RoundedBox", 1}, {"Sphere", 2}, {"Cylinder", 3}, {"Plane", 4}});
