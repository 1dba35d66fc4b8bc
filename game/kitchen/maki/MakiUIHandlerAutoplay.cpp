// The headless player's part of the maki kitchen: what a person's finger would do next.
#include <algorithm>

#include "game/flow/StateManager.h"
#include "game/kitchen/cutting/CutAutoplay.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/maki/MakiManager.h"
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

std::optional<AutoplayTarget::Tap> MakiUIHandler::NextAutoplayTap(const Context& context) {
    if (!IsOwnSceneCurrent()) return std::nullopt;
    switch (_currentState) {
        case State::NetaSelecting: {
            if (_autoplayNetaTarget == 0) _autoplayNetaTarget = kNetaTargets[rt::Random::Range(0, 3)];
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
            if (auto p = PressablePoint(doneButton.get())) return At(*p, "done button");
            return Wait();
        case State::Default:
        case State::MakisuRolling:
        case State::Closing: return Wait();
    }
    return Wait();
}

}  // namespace sushi
