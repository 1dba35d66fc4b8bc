/*
 * Builds a complete demo scene in code: materials and meshes first, then the counter with four
 * dishes, the camera, two lights and a button that recolours one of the lights. A small helper
 * struct carries the scene, the root object and the asset store, so each shape takes one call. The
 * store is a component on the root and owns the meshes and materials, while the renderers only get
 * raw pointers to them. The button's handler is the one part that acts after the build.
 */
#include "game/app/ShowcaseScene.h"

#include <memory>
#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace sushi {
namespace {

// Keeps the meshes and materials made for a scene alive as long as the scene's root.
class SceneAssets : public rt::Component {
public:
    // Takes ownership and hands back a plain pointer, which stays valid until this component is
    // destroyed. The raw pointer is read before the move, because the move leaves the unique_ptr
    // empty.
    template <typename T>
    T* Keep(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        _assets.push_back(std::move(asset));
        return raw;
    }

private:
    std::vector<std::unique_ptr<rt::Object>> _assets;
};

// Turns 0 to 255 channels into the 0 to 1 range with full opacity: 80 becomes about 0.31.
rt::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// Shared context for the build. It owns nothing itself, so it can be a local that ends with the
// function while the objects and assets live on.
struct Maker {
    rt::Scene& scene;
    rt::GameObject* root;
    SceneAssets* assets;

    rt::Material* Mat(const char* name, rt::Color c, float gloss = 0.3f) {
        auto m = std::make_unique<rt::Material>("Standard");
        m->set_name(name);
        m->set_color(c);
        m->SetFloat("_Glossiness", gloss);
        return assets->Keep(std::move(m));
    }
    rt::Mesh* Mesh(std::unique_ptr<rt::Mesh> m) { return assets->Keep(std::move(m)); }

    // Position, angles and scale are local to the parent, or to the root when no parent is given.
    // One mesh and one material may serve many shapes, as the four plates share a single plate
    // mesh.
    rt::GameObject* Shape(const char* name, rt::Mesh* mesh, rt::Material* mat, rt::Vec3 pos, rt::Vec3 euler = {},
                          rt::Vec3 scale = {1, 1, 1}, rt::Transform* parent = nullptr) {
        auto* go = rt::GameObject::Create(name, &scene);
        // The false keeps the local values as they are instead of preserving the world pose.
        go->transform()->SetParent(parent ? parent : root->transform(), false);
        go->transform()->set_localPosition(pos);
        go->transform()->set_localEulerAngles(euler);
        go->transform()->set_localScale(scale);
        go->AddComponent<rt::MeshFilter>()->set_sharedMesh(mesh);
        go->AddComponent<rt::MeshRenderer>()->set_sharedMaterial(mat);
        return go;
    }
};

}  // namespace

bool BuildShowcaseScene(rt::Scene& scene, const char* rootName) {
    auto* root = rt::GameObject::Create(rootName, &scene);
    // The asset store goes onto the root before anything is made, since Mat and Mesh hand their
    // results to it at once.
    Maker mk{scene, root, root->AddComponent<SceneAssets>()};

    auto* wood = mk.Mat("Counter wood", Rgb(176, 124, 78), 0.15f);
    auto* woodDark = mk.Mat("Counter edge", Rgb(120, 80, 50), 0.1f);
    auto* wall = mk.Mat("Wall", Rgb(236, 226, 204), 0.0f);
    auto* plateBlue = mk.Mat("Plate blue", Rgb(70, 120, 190), 0.6f);
    auto* plateRed = mk.Mat("Plate red", Rgb(200, 70, 60), 0.6f);
    auto* plateWhite = mk.Mat("Plate white", Rgb(240, 240, 236), 0.6f);
    auto* rice = mk.Mat("Rice", Rgb(250, 248, 240), 0.2f);
    auto* nori = mk.Mat("Nori", Rgb(30, 45, 35), 0.3f);
    auto* salmon = mk.Mat("Salmon", Rgb(250, 128, 84), 0.5f);
    auto* tuna = mk.Mat("Tuna", Rgb(200, 40, 60), 0.5f);
    auto* egg = mk.Mat("Egg", Rgb(250, 210, 80), 0.4f);
    auto* tea = mk.Mat("Tea cup", Rgb(110, 150, 110), 0.5f);

    auto* table = mk.Mesh(rt::Primitives::RoundedBox({6.0f, 0.3f, 2.4f}, 0.08f));
    auto* edge = mk.Mesh(rt::Primitives::RoundedBox({6.2f, 0.9f, 0.2f}, 0.06f));
    auto* back = mk.Mesh(rt::Primitives::Box({14.0f, 9.0f, 0.2f}));
    auto* plate = mk.Mesh(rt::Primitives::Cylinder(0.42f, 0.06f, 40));
    auto* foot = mk.Mesh(rt::Primitives::Cylinder(0.28f, 0.05f, 32));
    auto* ball = mk.Mesh(rt::Primitives::Sphere(0.22f, 28, 18));
    auto* block = mk.Mesh(rt::Primitives::RoundedBox({0.46f, 0.16f, 0.22f}, 0.07f));
    auto* topping = mk.Mesh(rt::Primitives::RoundedBox({0.54f, 0.06f, 0.26f}, 0.03f));
    auto* band = mk.Mesh(rt::Primitives::Box({0.12f, 0.2f, 0.36f}));
    auto* cup = mk.Mesh(rt::Primitives::Cylinder(0.16f, 0.32f, 32));

    // The heights below fit together if the primitives are centred on their origin: the 0.3 thick
    // table then has its top at 0.15, and the 0.32 high tea cup placed at 0.31 stands exactly on
    // it.
    mk.Shape("Counter", table, wood, {0, 0, 0});
    mk.Shape("CounterEdge", edge, woodDark, {0, -0.3f, -1.2f});
    mk.Shape("Wall", back, wall, {0, 2.0f, 2.2f});

    // x and z place the plate on the counter; kind selects the food in the switch below.
    struct Dish { float x, z; rt::Material* plate; int kind; };
    const Dish dishes[] = {
        {-2.1f, -0.3f, plateBlue, 0}, {-0.7f, 0.2f, plateRed, 1}, {0.7f, -0.25f, plateWhite, 2}, {2.1f, 0.2f, plateBlue, 3},
    };
    for (const Dish& d : dishes) {
        auto* p = mk.Shape("Plate", plate, d.plate, {d.x, 0.21f, d.z});
        // Plate foot and food are children of the plate, so moving a dish takes only its x and z.
        // The foot reaches just below the plate and carries it on the table.
        mk.Shape("PlateFoot", foot, d.plate, {0, -0.04f, 0}, {}, {1, 1, 1}, p->transform());
        auto* t = p->transform();
        switch (d.kind) {
            case 0:  // a rice ball wrapped in nori
                mk.Shape("RiceBall", ball, rice, {0, 0.17f, 0}, {0, 20, 0}, {1.1f, 0.95f, 0.75f}, t);
                // The band is 0.36 deep and the squashed ball 0.44 * 0.75 = 0.33, so the nori
                // shows on both sides instead of vanishing inside the rice. Both turn by the same
                // 20 degrees to stay aligned.
                mk.Shape("Nori", band, nori, {0, 0.1f, 0}, {0, 20, 0}, {1, 1, 1}, t);
                break;
            case 1:
                mk.Shape("Rice", block, rice, {0, 0.11f, 0}, {0, -15, 0}, {1, 1, 1}, t);
                // The rice block spans 0.03 to 0.19 above the plate's centre and the topping 0.18
                // to 0.24, so the small overlap leaves no gap even with the 3 degree tilt.
                mk.Shape("Salmon", topping, salmon, {0, 0.21f, 0}, {0, -15, 3}, {1, 1, 1}, t);
                break;
            case 2:
                mk.Shape("Rice", block, rice, {0, 0.11f, 0}, {0, 10, 0}, {1, 1, 1}, t);
                mk.Shape("Tuna", topping, tuna, {0, 0.21f, 0}, {0, 10, -3}, {1, 1, 1}, t);
                break;
            default:
                mk.Shape("Rice", block, rice, {0, 0.11f, 0}, {0, 25, 0}, {1, 1, 1}, t);
                // Reuses the topping mesh, stretched in depth from 0.26 to about 0.42, so the egg
                // needs no mesh of its own.
                mk.Shape("Egg", topping, egg, {0, 0.21f, 0}, {0, 25, 0}, {1, 1.6f, 1}, t);
                mk.Shape("Nori", band, nori, {0, 0.16f, 0}, {0, 25, 0}, {0.6f, 1.2f, 0.8f}, t);
                break;
        }
    }
    mk.Shape("TeaCup", cup, tea, {0.0f, 0.31f, 0.85f});

    auto* cam = rt::GameObject::Create("Main Camera", &scene);
    cam->set_tag("MainCamera");
    cam->transform()->SetParent(root->transform(), false);
    cam->transform()->set_position({0, 2.6f, -4.2f});
    // The aim is worked out from the camera's current position, so the position has to be set
    // first.
    cam->transform()->LookAt({0, 0.2f, 0.1f});
    auto* c = cam->AddComponent<rt::Camera>();
    c->fieldOfView = 50;
    c->clearFlags = rt::CameraClearFlags::SolidColor;
    c->backgroundColor = Rgb(58, 46, 40);

    auto* sun = rt::GameObject::Create("Key Light", &scene);
    sun->transform()->SetParent(root->transform(), false);
    // A directional light shines the same way everywhere, so only its rotation is set.
    sun->transform()->set_eulerAngles({50, -30, 0});
    auto* l = sun->AddComponent<rt::Light>();
    l->type = rt::LightType::Directional;
    l->color = Rgb(255, 244, 228);
    l->intensity = 0.85f;

    auto* lamp = rt::GameObject::Create("Lamp", &scene);
    lamp->transform()->SetParent(root->transform(), false);
    lamp->transform()->set_position({-1.5f, 2.2f, -1.0f});
    auto* pl = lamp->AddComponent<rt::Light>();
    pl->type = rt::LightType::Point;
    pl->color = Rgb(255, 210, 160);
    pl->intensity = 0.6f;
    // The farthest plate is about 4.3 units from the lamp, so all four dishes lie within its
    // range.
    pl->range = 6.0f;

    // A button in the lower right: each click warms or cools the room's light.
    auto* canvasGo = rt::GameObject::Create("Canvas", &scene);
    canvasGo->AddComponent<rt::RectTransform>();
    canvasGo->AddComponent<rt::Canvas>();
    auto* buttonGo = rt::GameObject::Create("LightButton", &scene);
    buttonGo->transform()->SetParent(canvasGo->transform(), false);
    auto* rect = buttonGo->AddComponent<rt::RectTransform>();
    // Anchors and pivot all sit in the lower right corner, so the offset is a margin: the button
    // keeps 24 units from the right and bottom edges at any screen size.
    rect->set_anchorMin({1, 0});
    rect->set_anchorMax({1, 0});
    rect->set_pivot({1, 0});
    rect->set_sizeDelta({150, 60});
    rect->set_anchoredPosition({-24, 24});
    auto* face = buttonGo->AddComponent<rt::Image>();
    face->color = Rgb(232, 92, 70);
    auto* button = buttonGo->AddComponent<rt::Button>();
    button->targetGraphic = face;
    auto* dotGo = rt::GameObject::Create("Lamp Icon", &scene);
    dotGo->transform()->SetParent(buttonGo->transform(), false);
    auto* dotRect = dotGo->AddComponent<rt::RectTransform>();
    dotRect->set_sizeDelta({24, 24});
    dotRect->set_anchoredPosition({-44, 0});
    auto* dot = dotGo->AddComponent<rt::Image>();
    dot->color = Rgb(255, 236, 180);
    // Lets clicks on the icon reach the button's face behind it; the label does the same.
    dot->raycastTarget = false;
    auto* labelGo = rt::GameObject::Create("Label", &scene);
    labelGo->transform()->SetParent(buttonGo->transform(), false);
    auto* labelRect = labelGo->AddComponent<rt::RectTransform>();
    labelRect->set_sizeDelta({90, 40});
    labelRect->set_anchoredPosition({16, 0});
    auto* label = labelGo->AddComponent<rt::Text>();
    label->SetText("Lamp");
    label->fontSize = 24;
    label->alignment = rt::TextAnchor::MiddleCenter;
    label->color = rt::Color::White();
    label->raycastTarget = false;
    // The handler outlives this function and the lamp may be destroyed before the button, as they
    // hang under different parents. It therefore holds references it can test rather than raw
    // pointers.
    rt::Ref<rt::Light> lampRef(pl);
    rt::Ref<rt::Image> dotRef(dot);
    button->onClick.Add([lampRef, dotRef] {
        rt::Light* light = lampRef.get();
        if (!light) return;
        // The blue channel tells the current state. The lamp starts at 160/255 = 0.63, which is
        // not warm, so the first click sets the orange with blue 0.31; the next click finds that
        // below 0.5 and switches to the cool colour with blue 1.
        bool warm = light->color.b < 0.5f;
        light->color = warm ? Rgb(190, 215, 255) : Rgb(255, 150, 80);
        if (auto* d = dotRef.get()) d->color = light->color;
    });
    return true;
}

}  // namespace sushi
