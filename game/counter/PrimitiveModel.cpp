/*
 * Builds props from code: a PrimitiveModel makes its own mesh and material from its fields when it
 * wakes, AddPrimitive creates one as a configured child, and BuildPlateModel puts a whole plate
 * together from such children. Sizes go into the mesh vertices and not into the transform's scale,
 * so a child shape is not stretched by the size of its parent.
 */
#include "game/counter/PrimitiveModel.h"

#include <algorithm>

#include "game/app/AppConst.h"
#include "game/data/SushiPlateInfo.h"
#include "runtime/core/GameObject.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"

namespace sushi {

void PrimitiveModel::Awake() {
    switch (shape) {
        case Shape::Box: _mesh = rt::Primitives::Box(size); break;
        case Shape::RoundedBox: _mesh = rt::Primitives::RoundedBox(size, roundness); break;
        case Shape::Sphere: _mesh = rt::Primitives::Sphere(0.5f); break;
        case Shape::Cylinder: _mesh = rt::Primitives::Cylinder(0.5f, 1.0f); break;
        case Shape::Plane: _mesh = rt::Primitives::Plane(size.x, size.z); break;
    }
    // Spheres and cylinders are unit shapes stretched to their size.
    if (shape == Shape::Sphere || shape == Shape::Cylinder) {
        auto& v = _mesh->vertices();
        std::vector<rt::Vec3> scaled(v.begin(), v.end());
        for (auto& p : scaled) p *= size;
        // With a radius of 0.5 and a height of 1, multiplying by size makes size the full extent:
        // {0.44, 0.2, 0.44} gives a sphere flattened to 0.2 high. Uneven stretching tilts the
        // surface, so the normals and bounds must be computed anew.
        _mesh->set_vertices(std::move(scaled));
        _mesh->RecalculateNormals();
        _mesh->RecalculateBounds();
    }
    _material = std::make_unique<rt::Material>(shader);
    _material->set_color(color);
    _material->SetFloat("_Glossiness", gloss);
    auto* filter = GetComponent<rt::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<rt::MeshFilter>();
    // Filter and renderer get plain pointers while this component owns the mesh and material, so
    // both last only as long as the component does.
    if (!filter->sharedMesh()) filter->set_sharedMesh(_mesh.get());
    auto* renderer = GetComponent<rt::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<rt::MeshRenderer>();
    if (!renderer->sharedMaterial()) renderer->set_sharedMaterial(_material.get());
}

rt::GameObject* AddPrimitive(rt::Transform* parent, const char* name, PrimitiveModel::Shape shape, rt::Vec3 size,
                             rt::Color color, rt::Vec3 localPosition, rt::Vec3 euler) {
    auto* go = rt::GameObject::Create(name);
    // Held inactive until the fields are set, because Awake reads them once to build the mesh;
    // waking earlier would give a white unit box.
    go->SetActive(false);
    go->transform()->SetParent(parent, false);
    go->transform()->set_localPosition(localPosition);
    go->transform()->set_localEulerAngles(euler);
    auto* model = go->AddComponent<PrimitiveModel>();
    model->shape = shape;
    model->size = size;
    model->color = color;
    go->SetActive(true);
    return go;
}

void BuildPlateModel(rt::GameObject& plate, const SushiPlateInfo& info) {
    using S = PrimitiveModel::Shape;
    rt::Transform* root = plate.transform();
    const rt::Color plateColor = info.kitchenType == AppConst::KitchenType::Nigiri   ? rt::Color{0.25f, 0.45f, 0.8f, 1}
                                 : info.kitchenType == AppConst::KitchenType::Gunkan ? rt::Color{0.85f, 0.3f, 0.25f, 1}
                                                                                     : rt::Color{0.95f, 0.85f, 0.3f, 1};
    // Tinted by the topping's id so different toppings look different.
    const int neta = info.netaAndCount.empty() ? 0 : info.netaAndCount.rbegin()->first;
    // Id 2005 gives 74185 % 100 = 85, so hue is 0.85, green 0.69 and blue 0.295.
    const float hue = static_cast<float>((neta * 37) % 100) / 100.0f;
    const rt::Color netaColor{0.9f, 0.35f + 0.4f * hue, 0.25f + 0.3f * (1 - hue), 1};
    const rt::Color rice{0.97f, 0.96f, 0.92f, 1};

    // The first child carries the food: hidden while held, shown by the lane's entry sensor.
    auto* food = rt::GameObject::Create("Food");
    food->transform()->SetParent(root, false);
    AddPrimitive(root, "props_plate", S::Cylinder, {2.4f, 0.15f, 2.4f}, plateColor, {0, 0.075f, 0});
    int pieces = 0;
    for (const auto& [id, count] : info.netaAndCount) pieces += count;
    // At least one piece is drawn even for an empty record, and a helping of six shows as four.
    pieces = std::clamp(pieces, 1, 4);
    for (int i = 0; i < pieces; ++i) {
        // Centres the row on the plate: three pieces stand at -0.55, 0 and 0.55.
        const float x = (i - (pieces - 1) * 0.5f) * 0.55f;
        if (info.kitchenType == AppConst::KitchenType::Maki) {
            auto* roll = AddPrimitive(food->transform(), "Syari", S::Cylinder, {0.5f, 0.4f, 0.5f}, {0.1f, 0.15f, 0.1f, 1},
                                      {x, 0.35f, 0});
            roll->set_tag(AppConst::TAG_SYARI);
            // 0.2 is half the roll's height of 0.4, which puts the rice at its end face; the
            // topping sits slightly higher so that the rice does not cover it.
            AddPrimitive(roll->transform(), "Rice", S::Cylinder, {0.42f, 0.02f, 0.42f}, rice, {0, 0.2f, 0});
            AddPrimitive(roll->transform(), "Neta", S::Cylinder, {0.16f, 0.03f, 0.16f}, netaColor, {0, 0.215f, 0});
        } else if (info.kitchenType == AppConst::KitchenType::Gunkan) {
            auto* cup = AddPrimitive(food->transform(), "Syari", S::Cylinder, {0.5f, 0.35f, 0.5f}, {0.1f, 0.15f, 0.1f, 1},
                                     {x, 0.32f, 0});
            cup->set_tag(AppConst::TAG_SYARI);
            AddPrimitive(cup->transform(), "Neta", S::Sphere, {0.44f, 0.2f, 0.44f}, netaColor, {0, 0.18f, 0});
        } else {
            auto* ball = AddPrimitive(food->transform(), "Syari", S::RoundedBox, {0.45f, 0.25f, 0.8f}, rice,
                                      {x, 0.28f, 0});
            ball->set_tag(AppConst::TAG_SYARI);
            // The half heights 0.125 and 0.05 add up to 0.175, so an offset of 0.16 sinks the
            // topping slightly into the rice and leaves no gap.
            AddPrimitive(ball->transform(), "Neta", S::RoundedBox, {0.5f, 0.1f, 0.95f}, netaColor, {0, 0.16f, 0});
        }
    }
}

RT_REGISTER_COMPONENT(PrimitiveModel);

}  // namespace sushi
