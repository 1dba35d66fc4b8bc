// The headless player's part of the gunkan kitchen: what a person's finger would do next.
#include <algorithm>
#include <initializer_list>

#include "game/ui/AutoplayButtons.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNetaTableViewController.h"
#include "game/kitchen/gunkan/GunkanNozzleControllerBase.h"
#include "game/kitchen/gunkan/GunkanNozzleInstantiator.h"
#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "game/kitchen/gunkan/GunkanUIHandler.h"
#include "runtime/core/Random.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Button.h"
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

// The tank carousel, when this kitchen pours from it.
GunkanNozzleInstantiator* ActiveCarousel() {
    for (auto* c : rt::Object::FindAllOfType<GunkanNozzleInstantiator>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// A tank's place on screen, when it is well inside it and no button would take the tap (at 4:3
// the row passes under Back).
std::optional<rt::Vec2> TankPoint(const rt::Camera& camera, const rt::GameObject& tank,
                                  std::initializer_list<const rt::Button*> buttons) {
    const rt::Vec3 s = camera.WorldToScreenPoint(tank.transform()->position());
    const rt::Vec2 screen = rt::Canvas::screenSize();
    if (s.z <= 0 || s.x < screen.x * 0.1f || s.x > screen.x * 0.9f || s.y < 0 || s.y > screen.y) return std::nullopt;
    const rt::Vec2 p(s.x, s.y);
    for (const rt::Button* b : buttons)
        if (b && b->isActiveAndEnabled() && rt::EventSystem::current().IsPointerOverObject(p, b->gameObject(), true))
            return std::nullopt;
    return p;
}

}  // namespace

int GunkanUIHandler::ChooseAutoplayTopping(const std::vector<rt::Ref<GunkanNozzleConfig>>& configs, int order) const {
    std::vector<int> pourable;
    for (const auto& c : configs)
        if (Pourable(c.get())) pourable.push_back(static_cast<int>(c->itemType));
    if (pourable.empty()) return 0;
    auto& random = rt::Random::Stream("autoplay");
    const bool ordered = std::find(pourable.begin(), pourable.end(), order) != pourable.end();
    const int selected = static_cast<int>(GunkanManager::Instance()->SelectedNetaType);
    const bool keep = std::find(pourable.begin(), pourable.end(), selected) != pourable.end();
    // Mostly what was ordered; without a gunkan order, what is chosen already.
    if (ordered && random.value() < kAutoplayOrderedShare) return order;
    if (!ordered && keep) return selected;
    return pourable[static_cast<size_t>(random.Range(0, static_cast<int>(pourable.size())))];
}

std::optional<AutoplayTarget::Tap> GunkanUIHandler::AutoplayPour(rt::Camera* camera, float height) {
    rt::Transform* rice = syari.get();
    if (!camera || !rice) return Wait();
    rt::Bounds riceBounds(rice->position(), {0, 0, 0});
    if (const auto* r = rice->GetComponent<rt::Renderer>()) riceBounds = r->bounds();
    rt::Vec3 above = riceBounds.center + rt::Vec3(0, riceBounds.extents.y + height, 0);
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

// The carousel: the wanted tank is tapped once it is in view, else the row is dragged towards
// it by a tank near the middle; then the finger pours below the row.
std::optional<AutoplayTarget::Tap> GunkanUIHandler::NextCarouselTap(GunkanNozzleInstantiator& carousel, const Context& context) {
    const NozzleRotationer* drum = carousel.nozzleRotationer.get();
    rt::Camera* camera = carousel.targetCamera ? carousel.targetCamera.get() : rt::Camera::main();
    if (!drum || !camera) return Wait();
    if (drum->CurrentContainerState() != NozzleRotationer::ContainerState::Idle) return Wait();  // still moving
    if (_autoplayWanted == 0) _autoplayWanted = ChooseAutoplayTopping(carousel.configs, context.order);
    if (_autoplayWanted == 0) return Wait();
    const auto& tanks = carousel.Tanks();
    int wanted = -1;
    for (size_t i = 0; i < carousel.configs.size() && i < tanks.size(); ++i)
        if (carousel.configs[i] && static_cast<int>(carousel.configs[i]->itemType) == _autoplayWanted) wanted = static_cast<int>(i);
    if (wanted < 0 || !tanks[static_cast<size_t>(wanted)]) return Wait();
    if (carousel.SelectedNetaTankIndex() == wanted) return AutoplayPour(camera, kCarouselPourHeight);

    const std::initializer_list<const rt::Button*> buttons = {backButton.get(), doneButton.get(), photoNetaButton.get()};
    if (auto p = TankPoint(*camera, *tanks[static_cast<size_t>(wanted)], buttons)) return At(*p, "tank");
    // The tank in view nearest the middle carries the row along under the finger.
    const float middle = rt::Canvas::screenSize().x * 0.5f;
    std::optional<rt::Vec2> grip;
    for (const auto& tank : tanks)
        if (auto p = tank ? TankPoint(*camera, *tank, buttons) : std::nullopt; p && (!grip || std::fabs(p->x - middle) < std::fabs(grip->x - middle)))
            grip = p;
    if (!grip) return Wait();
    const float target = camera->WorldToScreenPoint(tanks[static_cast<size_t>(wanted)]->transform()->position()).x;
    const float reach = rt::Canvas::screenSize().x * 0.45f;
    const float dx = std::clamp(middle - target, -reach, reach);
    // It rests before it lifts, so the drum is not flung on.
    Tap drag = Stroke(*grip, *grip + rt::Vec2(dx, 0), 20, 2, "drag tanks");
    for (int i = 0; i < 4; ++i) drag.path.push_back(drag.path.back());
    return drag;
}

std::optional<AutoplayTarget::Tap> GunkanUIHandler::NextAutoplayTap(const Context& context) {
    if (!IsOwnSceneCurrent()) return std::nullopt;
    if (_currentState != State::NetaDropping || _isCompleted) return Wait();
    if (_cameraAnimator && _cameraAnimator->enabled()) return Wait();  // the camera is still moving in
    GunkanNetaTableViewController* menu = netaTableViewController.get();
    GunkanNozzleControllerBase* nozzles = nozzleController.get();
    GunkanNozzleInstantiator* carousel = ActiveCarousel();
    const bool fingerForm = menu && nozzles && nozzles->isActiveAndEnabled();
    if ((!fingerForm && !carousel) || !syari.get()) {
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
    if (!fingerForm) return NextCarouselTap(*carousel, context);

    if (_autoplayWanted == 0) _autoplayWanted = ChooseAutoplayTopping(menu->Configs(), context.order);
    if (_autoplayWanted == 0) return Wait();
    const auto wanted = static_cast<NetaType>(_autoplayWanted);
    if (GunkanManager::Instance()->SelectedNetaType != wanted) {
        const int index = menu->ItemIndexOf(wanted);
        if (auto p = VisibleItemPoint(*menu, index)) return At(*p, "topping");
        if (auto p = PressablePoint(menu->nextButton.get())) return At(*p, "menu next");
        return Wait();
    }
    // A finger held over the cup.
    return AutoplayPour(nozzles->targetCamera ? nozzles->targetCamera.get() : rt::Camera::main(), kPourHeight);
}

}  // namespace sushi
