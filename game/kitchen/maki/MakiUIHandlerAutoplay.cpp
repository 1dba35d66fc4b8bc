// The headless player's part of the maki kitchen: what a person's finger would do next.
#include <algorithm>

#include "game/flow/StateManager.h"
#include "game/kitchen/cutting/CutAutoplay.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/maki/MakiDecoConfig.h"
#include "game/kitchen/maki/MakiDecoTableViewController.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/paint/DynamicCanvas.h"
#include "game/ui/tableview/RadioCellItem.h"
#include "runtime/render/Renderer.h"
#include "game/kitchen/maki/MakiNetaSpawner.h"
#include "game/kitchen/maki/MakiNetaTableViewController.h"
#include "game/kitchen/maki/MakiUIHandler.h"
#include "game/ui/AutoplayButtons.h"
#include "runtime/core/Random.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/physics/Collider.h"
#include "runtime/render/Camera.h"

namespace sushi {

namespace {

// Where along the roll the swipes go, one after the other (shares of its length on screen).
constexpr float kCutShares[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f, 0.4f, 0.6f};
constexpr int kAutoplayCuts = 4;
// Strokes beyond the planned cuts before the player settles for what it has.
constexpr int kSpareSwipes = 8;
// Taps that drop nothing on the rice before the player rolls what it has.
constexpr int kSpareTaps = 20;
// Asks the decorating player waits through (menus sliding, slices settling) before it gives up.
constexpr int kMaxDecoWaits = 900;
constexpr int kSauceStrokeFrames = 30;
constexpr int kSprinkleFrames = 45;
// Roll sizes the player picks among: small, medium, large.
constexpr int kNetaTargets[] = {3, 8, 24};

// The camera the player looks through: the view of the highest depth that is on.
rt::Camera* ViewCamera() {
    rt::Camera* best = nullptr;
    for (rt::Camera* c : rt::Object::FindAllOfType<rt::Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace

// Two visits in three the player decorates: one decoration of the menu, and sometimes a second.
std::optional<AutoplayTarget::Tap> MakiUIHandler::NextAutoplayDecoTap() {
    using DecoType = SushiConfig::MakiDecoType;
    auto* menu = decoSelector ? decoSelector->GetComponentInChildren<MakiDecoTableViewController>() : nullptr;
    if (!_autoplayDecoPlan) {
        _autoplayDecoPlan.emplace();
        std::vector<DecoType> offered;
        if (menu)
            for (const auto& c : menu->Configs())
                if (c && c->DecoType() != DecoType::None) offered.push_back(c->DecoType());
        auto& random = rt::Random::Stream("autoplay");
        const int count = offered.empty() ? 0 : random.Range(0, 3);
        for (int i = 0; i < count; ++i) {
            const int pick = random.Range(0, static_cast<int>(offered.size()));
            _autoplayDecoPlan->push_back(offered[static_cast<size_t>(pick)]);
        }
    }
    if (_autoplayDecoStep >= _autoplayDecoPlan->size() || !menu) return std::nullopt;
    if (++_autoplayDecoWaits > kMaxDecoWaits) {
        _autoplayDecoStep = _autoplayDecoPlan->size();
        return std::nullopt;
    }
    const DecoType type = (*_autoplayDecoPlan)[_autoplayDecoStep];
    auto* manager = MakiManager::Instance();
    if (manager->SelectedDecoType() != type) {
        const int index = menu->IndexOfType(type);
        for (RadioCellItem* item : menu->GetComponentsInChildren<RadioCellItem>())
            if (item->ItemIndex() == index)
                if (auto p = PressablePoint(item->GetComponent<rt::Button>())) return At(*p, "decoration");
        // Not in the cell on show: turn the menu on.
        if (auto p = PressablePoint(menu->nextButton.get())) return At(*p, "decoration menu");
        return Wait();
    }
    const auto& kept = manager->SelectedSushiArray();
    rt::GameObject* slice = kept.empty() ? nullptr : kept.front().Sushi.get();
    const MakiDecoConfig* config = menu->Configs()[static_cast<size_t>(menu->IndexOfType(type))].get();
    if (!slice || config->makiDecoModelType == MakiDecoModelType::RollSheet) {
        ++_autoplayDecoStep;  // a sheet wraps the slices as it is chosen
        return Wait();
    }
    // Paint takes only on a slice at rest; the other tools wait for it too, so all land on it.
    const auto* canvas = slice->GetComponent<DynamicCanvas>();
    const auto* renderer = slice->GetComponent<rt::Renderer>();
    rt::Camera* camera = ViewCamera();
    if (!canvas || !canvas->enabled() || !renderer || !camera) return Wait();
    const rt::Bounds b = renderer->bounds();
    auto screen = [&](float share) {
        const rt::Vec3 s = camera->WorldToScreenPoint(b.center + rt::Vec3(b.extents.x * share, b.extents.y, 0));
        return rt::Vec2(s.x, s.y);
    };
    ++_autoplayDecoStep;
    if (config->makiDecoModelType == MakiDecoModelType::Particle)
        return Stroke(screen(-0.2f), screen(0.2f), kSprinkleFrames, 0, "sprinkle");
    return Stroke(screen(-0.75f), screen(0.75f), kSauceStrokeFrames, 2, "decorate");
}

std::optional<AutoplayTarget::Tap> MakiUIHandler::NextAutoplayTap(const Context& context) {
    if (!IsOwnSceneCurrent()) return std::nullopt;
    switch (_currentState) {
        case State::NetaSelecting: {
            if (_autoplayNetaTarget == 0) _autoplayNetaTarget = kNetaTargets[rt::Random::Stream("autoplay").Range(0, 3)];
            MakiNetaSpawner* spawner = makiNetaSpawner.get();
            if (!spawner) return Wait();
            const bool enough = spawner->OnSyariNetaCount() >= _autoplayNetaTarget ||
                                (spawner->IsNetaOnSyari() && _autoplayTaps >= _autoplayNetaTarget + kSpareTaps) ||
                                spawner->IsGetMaxNumberOfSpawnedNeta();
            if (enough) {
                if (auto p = PressablePoint(doneButton.get())) return At(*p, "done button");
                return Wait();
            }
            // The customer's filling when the menu has it, else the next one along the menu.
            if (auto* menu = netaSelector ? netaSelector->GetComponentInChildren<MakiNetaTableViewController>() : nullptr) {
                const int wanted = menu->IndexOfType(static_cast<SushiConfig::MakiNetaType>(context.order));
                const int item = wanted > 0 || (wanted == 0 && context.order > 0)
                                     ? wanted
                                     : (_autoplayTaps / 3) % std::max(1, menu->SelectableItemCount());
                if (menu->SelectedItemIndex() != item)
                    if (auto p = menu->AutoplayPointOfItem(item)) return At(*p, "filling");
            }
            rt::Camera* camera = ViewCamera();
            const rt::Transform* point = spawner->creationPoint.get();
            if (!camera || !point) return Wait();
            rt::Vec3 sheet = point->position();
            sheet.y = 0;
            const rt::Vec3 s = camera->WorldToScreenPoint(sheet);
            if (s.z <= 0) return Wait();
            ++_autoplayTaps;
            return At({s.x, s.y}, "rice sheet");
        }
        case State::Cutting: {
            CutNetaOperation* cut = cutNetaOperation.get();
            const int cuts = cut ? cut->NumberOfCutting() : 0;
            const bool enough = cuts >= kAutoplayCuts || (cuts > 0 && _autoplaySwipes >= kAutoplayCuts + kSpareSwipes) ||
                                (cut && !cut->enabled() && cuts > 0);
            if (enough) {
                if (auto p = PressablePoint(doneButton.get())) return At(*p, "done button");
                return Wait();
            }
            if (!cut || !cut->enabled()) return Wait();
            rt::Camera* camera = BoardCamera(cut);
            std::vector<rt::Collider*> pieces;
            for (rt::MeshSplitter* splitter : rt::Object::FindAllOfType<rt::MeshSplitter>())
                if (splitter->gameObject()->CompareTag(AppConst::TAG_SYARI))
                    if (auto* collider = splitter->GetComponent<rt::Collider>(); collider && collider->isActiveAndEnabled())
                        pieces.push_back(collider);
            if (!camera || pieces.empty()) return Wait();
            auto swipe = SwipeAcross(*camera, pieces, kCutShares[_autoplaySwipes % std::size(kCutShares)], "roll");
            if (!swipe) return Wait();
            ++_autoplaySwipes;
            return swipe;
        }
        case State::Decorating:
            if (auto tap = NextAutoplayDecoTap()) return tap;
            if (auto p = PressablePoint(doneButton.get())) return At(*p, "done button");
            return Wait();
        case State::Default:
        case State::MakisuRolling:
        case State::Closing: return Wait();
    }
    return Wait();
}

}  // namespace sushi
