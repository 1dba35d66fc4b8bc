#pragma once
// The game as a player meets it: a headless launch over a data directory, the scenes of the
// built-in resources, taps on what the screen shows, and the content from the baked folder (or
// from wherever a test points the content URL).
#include <string>

#include "game/app/AppConst.h"
#include "game/flow/StateManager.h"
#include "game/menus/ConfirmDialog.h"
#include "game/menus/StartScene.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "tests/support/World.h"

namespace sushi::testing {

using ST = AppConst::SceneType;

inline ST Current() { return StateManager::Instance()->GetCurrentScene(); }

// The object at a path of names from a root object of any open scene ("Canvas/Frame/YesButton").
inline rt::GameObject* Find(const std::string& path) {
    const auto slash = path.find('/');
    rt::GameObject* root = rt::FindGameObject(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    rt::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// Where the element is on screen now (a scene loaded this frame is laid out first).
inline rt::Vec2 CentreOf(rt::GameObject* go) {
    rt::Canvas::ForceUpdateCanvases();
    return go->GetComponent<rt::RectTransform>()->ScreenRect().center();
}

// A finger down for a couple of frames and up again, as a person taps.
inline void Tap(rt::testing::World& world, rt::Vec2 at) {
    rt::Input::FeedPointerDown(0, at);
    world.Step(2);
    rt::Input::FeedPointerUp(0, at);
    world.Step();
}
inline void TapObject(rt::testing::World& world, const std::string& path) {
    rt::GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    Tap(world, CentreOf(go));
}
inline void PressBack(rt::testing::World& world) {
    rt::Input::FeedKey(rt::KeyCode::Escape, true);
    world.Step();
    rt::Input::FeedKey(rt::KeyCode::Escape, false);
    world.Step();
}

inline StartScene* Start() {
    auto all = rt::FindObjectsOfType<StartScene>();
    return all.empty() ? nullptr : all.front();
}
inline ConfirmDialog* Dialog() {
    auto all = rt::FindObjectsOfType<ConfirmDialog>();
    return all.empty() ? nullptr : all.front();
}

// Boots and skips the splash with a tap; true once the start screen is current.
inline bool LaunchToStart(rt::testing::World& world) {
    world.Boot();
    world.Step(2);
    Tap(world, {640, 360});
    return world.RunUntil([] { return Current() == ST::StartScene && Start() != nullptr; }, 600);
}

}  // namespace sushi::testing
