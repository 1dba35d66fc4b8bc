#pragma once
#include <vector>

#include "game/app/AppConst.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "runtime/core/GameObject.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/input/Input.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "tests/support/World.h"

namespace sushi::cutting_test {

// A cutting board seen from the front and above, like the kitchens' camera: a roll lies along x
// at the origin, so a stroke down the screen cuts across it.
struct Board {
    rt::testing::World world;

    Board() {
        cameraObject = rt::GameObject::Create("KitchenCamera");
        cameraObject->set_tag("MainCamera");
        cameraObject->SetActive(false);
        cameraObject->transform()->set_position({0, 2.5f, -2.5f});
        cameraObject->transform()->LookAt({0, 0, 0});
        camera = cameraObject->AddComponent<rt::Camera>();
        cut = cameraObject->AddComponent<CutNetaOperation>();
        cut->minCutDegree = 30;
    }
    // Switches cutting on (the kitchens do it once the roll is in place) and lets the splitters get ready.
    void Start() {
        cameraObject->SetActive(true);
        world.Step(1);
    }

    // A closed box with a box collider and a splitter; `body` gives it a kinematic rigid body.
    static rt::GameObject* Block(const char* name, const rt::Vec3& size, bool collider = true) {
        auto* go = rt::GameObject::Create(name);
        go->AddComponent<rt::MeshFilter>()->set_sharedMesh(rt::RuntimeMeshes::Adopt(rt::Primitives::Box(size)));
        go->AddComponent<rt::MeshRenderer>();
        if (collider) go->AddComponent<rt::BoxCollider>()->set_size(size);
        go->AddComponent<rt::MeshSplitter>();
        return go;
    }
    rt::GameObject* Roll(const rt::Vec3& size = {2, 0.6f, 0.6f}, const rt::Vec3& at = {0, 0, 0}, bool body = false) {
        auto* go = Block("Roll", size);
        go->set_tag(AppConst::TAG_SYARI);
        go->transform()->set_position(at);
        if (body) go->AddComponent<rt::Rigidbody>()->set_isKinematic(true);
        return go;
    }
    // A filling inside `roll`, at a point of the roll's own space.
    static rt::GameObject* Filling(rt::GameObject* roll, const rt::Vec3& size, const rt::Vec3& local, bool collider = true) {
        auto* go = Block("Filling", size, collider);
        go->set_tag(AppConst::TAG_NETA);
        go->transform()->SetParent(roll->transform(), false);
        go->transform()->set_localPosition(local);
        return go;
    }

    rt::Vec2 Screen(const rt::Vec3& world) const {
        const rt::Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The screen stroke across the roll at world x, from below it to above it on the screen.
    std::pair<rt::Vec2, rt::Vec2> Across(float x, float reach = 0.8f) const {
        return {Screen({x, 0, -reach}), Screen({x, 0, reach})};
    }

    // A stroke over the top of the default roll across it at world x: every ray meets the top,
    // so the cut passes exactly through x.
    std::pair<rt::Vec2, rt::Vec2> OnTop(float x) const { return {Screen({x, 0.3f, -0.25f}), Screen({x, 0.3f, 0.25f})}; }

    // A finger stroke through the points, one frame a step of `steps` between each pair.
    void Stroke(const std::vector<rt::Vec2>& points, int steps = 12, bool release = true) {
        rt::Input::FeedPointerDown(0, points.front());
        world.Step(1);
        for (size_t i = 1; i < points.size(); ++i) {
            for (int k = 1; k <= steps; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                rt::Input::FeedPointerMove(0, points[i - 1] + (points[i] - points[i - 1]) * t);
                world.Step(1);
            }
        }
        if (!release) return;
        rt::Input::FeedPointerUp(0, points.back());
        world.Step(1);
    }

    // The live pieces of a list.
    static std::vector<rt::GameObject*> Alive(const std::vector<rt::Ref<rt::GameObject>>& list) {
        std::vector<rt::GameObject*> out;
        for (const auto& r : list)
            if (rt::GameObject* go = r.get(); go && !go->IsDestroyed()) out.push_back(go);
        return out;
    }
    // The live fillings (splitters below the piece) of a piece.
    static std::vector<rt::GameObject*> FillingsOf(const rt::GameObject* piece) {
        std::vector<rt::GameObject*> out;
        const auto* own = piece->GetComponent<rt::MeshSplitter>();
        for (rt::MeshSplitter* s : piece->GetComponentsInChildren<rt::MeshSplitter>(true))
            if (s != own && !s->gameObject()->IsDestroyed()) out.push_back(s->gameObject());
        return out;
    }
    static rt::Vec3 Centre(const rt::GameObject* go) { return go->GetComponent<rt::MeshSplitter>()->Center(); }

    rt::GameObject* cameraObject = nullptr;
    rt::Camera* camera = nullptr;
    CutNetaOperation* cut = nullptr;
};

}  // namespace sushi::cutting_test
