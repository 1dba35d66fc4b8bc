// The headless player's part of the gunkan kitchen: what a person's finger would do next.
#include <algorithm>

#include "game/ui/AutoplayButtons.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNetaTableViewController.h"
#include "game/kitchen/gunkan/GunkanNozzleControllerBase.h"
#include "game/kitchen/gunkan/GunkanUIHandler.h"
#include "runtime/core/Random.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

namespace {

using NetaType = SushiConfig::GunkanNetaType;

// The finger pours this far above the top of the rice, so that its ray misses the rice.
constexpr float kPourHeight = 1.0f;
// It circles that point a little, as a hand does, this many pixels wide.
constexpr float kPourWiggle = 14;

bool Pourable(const GunkanNozzleConfig* c) {
    return c && c->itemType != NetaType::None && c->itemType != NetaType::Camera &&
           (c->itemType != NetaType::Photo || GunkanManager::Instance()->IsPhotoTaken()) && !c->netaPrefabs.empty();
}

// The menu's icon of an item where a finger could tap it now.
std::optional<rt::Vec2> VisibleItemPoint(const GunkanNetaTableViewController& menu, int itemIndex) {
    const RadioCellItem* item = menu.GetItemWithItemIndex(itemIndex);
    if (!item || !item->isActiveAndEnabled()) return std::nullopt;
    const auto* rect = item->GetComponent<rt::RectTransform>();
    if (!rect) return std::nullopt;
    const rt::Vec2 centre = rect->ScreenRect().center();
    const rt::Vec2 screen = rt::Canvas::screenSize();
    if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) return std::nullopt;
    if (!rt::EventSystem::current().IsPointerOverObject(centre, item->gameObject(), true)) return std::nullopt;
    return centre;
}

}  // namespace

std::optional<AutoplayTarget::Tap> GunkanUIHandler::NextAutoplayTap(const Context& context) {
    if (!IsOwnSceneCurrent()) return std::nullopt;
    if (_currentState != State::NetaDropping || _isCompleted) return Wait();
    if (_cameraAnimator && _cameraAnimator->enabled()) return Wait();  // the camera is still moving in
    GunkanNetaTableViewController* menu = netaTableViewController.get();
    GunkanNozzleControllerBase* nozzles = nozzleController.get();
    rt::Transform* rice = syari.get();
    if (!menu || !nozzles || !rice) {
        if (auto p = PressablePoint(backButton.get())) return At(*p, "back button");
        return Wait();
    }

    const int landed = PiecesOnSyari();
    if (landed >= kAutoplayPieces || (landed > 0 && _autoplayPours >= kAutoplayMaxPours)) {
        if (auto p = PressablePoint(doneButton.get())) return At(*p, "done button");
        return Wait();  // it shows a moment after the finger lifts
    }
    if (_autoplayPours >= kAutoplayMaxPours * 2) {
        // Nothing comes to rest on the rice: the player gives up.
        if (auto p = PressablePoint(backButton.get())) return At(*p, "back button");
        return Wait();
    }

    const auto& configs = menu->Configs();
    if (_autoplayWanted == 0) {
        std::vector<int> pourable;
        for (const auto& c : configs)
            if (Pourable(c.get())) pourable.push_back(static_cast<int>(c->itemType));
        if (pourable.empty()) return Wait();
        const bool ordered = std::find(pourable.begin(), pourable.end(), context.order) != pourable.end();
        const int selected = static_cast<int>(GunkanManager::Instance()->SelectedNetaType);
        const bool keep = std::find(pourable.begin(), pourable.end(), selected) != pourable.end();
        // Mostly what was ordered; without a gunkan order, what the menu shows.
        if (ordered && rt::Random::value() < kAutoplayOrderedShare) _autoplayWanted = context.order;
        else if (!ordered && keep) _autoplayWanted = selected;
        else _autoplayWanted = pourable[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(pourable.size())))];
    }
    const auto wanted = static_cast<NetaType>(_autoplayWanted);
    if (GunkanManager::Instance()->SelectedNetaType != wanted) {
        const int index = menu->ItemIndexOf(wanted);
        if (auto p = VisibleItemPoint(*menu, index)) return At(*p, "topping");
        if (auto p = PressablePoint(menu->nextButton.get())) return At(*p, "menu next");
        return Wait();
    }

    // A finger held over the cup.
    rt::Camera* camera = nozzles->targetCamera ? nozzles->targetCamera.get() : rt::Camera::main();
    if (!camera) return Wait();
    rt::Bounds riceBounds(rice->position(), {0, 0, 0});
    if (const auto* r = rice->GetComponent<rt::Renderer>()) riceBounds = r->bounds();
    rt::Vec3 above = riceBounds.center + rt::Vec3(0, riceBounds.extents.y + kPourHeight, 0);
    above.z = 0;  // where the nozzles pour when the finger points at nothing
    const rt::Vec3 s = camera->WorldToScreenPoint(above);
    if (s.z <= 0) return Wait();
    Tap pour;
    pour.point = {s.x, s.y};
    pour.what = "pour";
    for (int i = 0; i < kAutoplayPourFrames; ++i) {
        const float a = static_cast<float>(i) * 0.15f;
        pour.path.push_back(pour.point + rt::Vec2(std::cos(a), std::sin(a)) * kPourWiggle);
    }
    ++_autoplayPours;
    return pour;
}

}  // namespace sushi
