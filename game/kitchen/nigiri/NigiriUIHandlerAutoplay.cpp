// The headless player's part of the nigiri kitchen: what a person's finger would do next.
#include <algorithm>
#include <cmath>

#include "game/flow/StateManager.h"
#include "game/kitchen/cutting/CutAutoplay.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/nigiri/NigiriDecoTableViewController.h"
#include "game/kitchen/nigiri/NigiriDecorator.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriNetaSpawner.h"
#include "game/kitchen/nigiri/NigiriUIHandler.h"
#include "game/kitchen/physics/NetaDragger.h"
#include "runtime/geometry/MeshSplitter.h"
#include "game/ui/tableview/RadioCellItem.h"
#include "runtime/core/Random.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "game/ui/AutoplayButtons.h"
#include "game/ui/UIAppearanceController.h"
#include "runtime/anim/Animator.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

namespace {

using ST = AppConst::SceneType;

// Where along the fish the swipes go, one after the other (shares of its length on screen).
constexpr float kCutShares[] = {0.5f, 0.3f, 0.7f, 0.4f, 0.6f, 0.2f, 0.8f};
// Strokes that cut nothing before the player gives the fish up and goes back for another.
constexpr int kMaxSwipesWithoutCut = 20;
// Drags beyond the planned slices before the player settles for what landed.
constexpr int kSpareDrags = 4;
constexpr int kDragFrames = 30;
constexpr int kDragRestFrames = 4;
// Long enough for a few marks at the burner's paint interval.
constexpr int kSearFrames = 100;
// One slow pass along the piece pours a line of the topping over it.
constexpr int kPourFrames = 90;
// Rows of the decoration menu looked through before the player gives up on the one in mind.
constexpr int kMaxMenuArrowTaps = 4;
// Asks spent waiting for the menu to come back before the player gives up decorating.
constexpr int kMaxMenuWaits = 10;

}  // namespace

std::optional<AutoplayTarget::Tap> NigiriUIHandler::NextAutoplayTap(const Context&) {
    if (!IsOwnSceneCurrent()) return std::nullopt;
    switch (_currentState) {
        case State::Initial:
            // The fish is still falling; a kitchen that could not start is left by its back button.
            if (_startFailed)
                if (auto p = PressablePoint(backButton.get())) return At(*p, "back button");
            return Wait();
        case State::NetaCutting: {
            CutNetaOperation* cut = cutNetaOperation.get();
            const int cuts = cut ? cut->NumberOfCutting() : 0;
            const bool enough = cuts >= kAutoplayCuts || (cuts > 0 && _autoplaySwipes >= kAutoplayCuts * 3);
            if (enough) {
                if (auto p = PressablePoint(doneButton.get())) return At(*p, "done button");
                return Wait();  // it shows a moment after the finger lifts
            }
            if (cuts == 0 && _autoplaySwipes >= kMaxSwipesWithoutCut) {
                if (auto p = PressablePoint(backButton.get())) return At(*p, "back button");
                return Wait();
            }
            rt::Camera* camera = BoardCamera(cut);
            std::vector<rt::Collider*> pieces;
            if (rt::Transform* parent = cuttableFishParent.get())
                for (rt::MeshSplitter* splitter : parent->GetComponentsInChildren<rt::MeshSplitter>())
                    if (auto* collider = splitter->GetComponent<rt::Collider>(); collider && collider->isActiveAndEnabled())
                        pieces.push_back(collider);
            if (!camera) return Wait();
            auto swipe = SwipeAcross(*camera, pieces, kCutShares[_autoplaySwipes % std::size(kCutShares)], "fish");
            if (!swipe) return Wait();
            ++_autoplaySwipes;
            return swipe;
        }
        case State::NetaStacking: {
            int landed = 0;
            if (rt::Transform* rice = syari.get())
                for (int i = 0; i < rice->childCount(); ++i)
                    landed += rice->GetChild(i)->gameObject()->CompareTag(AppConst::TAG_NETA) ? 1 : 0;
            if (NigiriManager::Instance()->IsNetaDragged) return Wait();
            NigiriNetaSpawner* spawner = netaSpawner.get();
            rt::Transform* holder = spawner ? spawner->netaLocator.get() : nullptr;
            rt::Transform* rice = syari.get();
            NetaDragger* slice = nullptr;
            // A slice let go may still hang under the holder while it falls: only one held
            // still there (kinematic) is waiting to be taken.
            if (holder)
                for (int i = 0; i < holder->childCount() && !slice; ++i) {
                    auto* waiting = holder->GetChild(i)->GetComponent<NetaDragger>();
                    const auto* body = waiting ? waiting->GetComponent<rt::Rigidbody>() : nullptr;
                    if (waiting && (!body || body->isKinematic())) slice = waiting;
                }
            // Done once enough slices are on the rice, or when some are and no more will come.
            const bool noMore = !slice && !(spawner && spawner->IsSpawnPending());
            const bool enough = landed >= kAutoplaySlices ||
                                (landed > 0 && (noMore || _autoplayDrags >= kAutoplaySlices + kSpareDrags));
            if (landed > 0)
                if (auto deco = NextAutoplayDecoTap()) return deco;
            if (enough) {
                if (auto p = PressablePoint(doneButton.get())) return At(*p, "done button");
                return Wait();
            }
            // The slice waiting in the holder, carried over the rice and let go.
            if (!slice || !rice) return Wait();
            rt::Camera* camera = slice->targetCamera ? slice->targetCamera.get() : rt::Camera::main();
            if (!camera) return Wait();
            const auto* sliceCollider = slice->GetComponent<rt::Collider>();
            const rt::Vec3 from3 = camera->WorldToScreenPoint(sliceCollider ? sliceCollider->bounds().center
                                                                             : slice->transform()->position());
            rt::Bounds riceBounds(rice->position(), {0, 0, 0});
            if (const auto* r = rice->GetComponent<rt::Renderer>()) riceBounds = r->bounds();
            const rt::Vec3 top = riceBounds.center + rt::Vec3(0, riceBounds.extents.y, 0);
            const rt::Vec3 to3 = camera->WorldToScreenPoint(top);
            if (from3.z <= 0 || to3.z <= 0) return Wait();
            Tap drag = Stroke({from3.x, from3.y}, {to3.x, to3.y}, kDragFrames, kDragRestFrames, "slice");
            for (int i = 0; i < kDragRestFrames; ++i) drag.path.push_back(drag.path.back());
            ++_autoplayDrags;
            return drag;
        }
        case State::TransitingToNetaStacking:
        case State::Closing: return Wait();
    }
    return Wait();
}

// Sometimes the player picks a decoration in the menu: the burner, held over the piece for a
// while, or a pouring one, drawn once along the piece.
std::optional<AutoplayTarget::Tap> NigiriUIHandler::NextAutoplayDecoTap() {
    using DecoType = SushiConfig::NigiriDecoType;
    if (_autoplayDeco == AutoplayDeco::Done || _autoplayDeco == AutoplayDeco::Skip) return std::nullopt;
    rt::GameObject* selector = decoSelector.get();
    auto* menu = selector ? selector->GetComponentInChildren<NigiriDecoTableViewController>() : nullptr;
    auto* decorator = nigiriDecorator ? nigiriDecorator->GetComponent<NigiriDecorator>() : nullptr;
    if (!menu || !decorator) {
        _autoplayDeco = AutoplayDeco::Skip;
        return std::nullopt;
    }
    if (_autoplayDeco == AutoplayDeco::Undecided) {
        std::vector<DecoType> offered;
        for (const auto& ref : menu->Configs())
            if (const NigiriDecoConfig* c = ref.get(); c && c->decoType != DecoType::None) offered.push_back(c->decoType);
        // Half the pieces stay plain; the others get one of what the menu offers.
        const bool decorate = !offered.empty() && rt::Random::Stream("autoplay").Range(0, 2) == 1;
        if (!decorate) {
            _autoplayDeco = AutoplayDeco::Skip;
            return std::nullopt;
        }
        const int pick = rt::Random::Stream("autoplay").Range(0, static_cast<int>(offered.size()));
        _autoplayDecoType = offered[static_cast<size_t>(pick)];
        _autoplayDeco = AutoplayDeco::Planned;
    }
    if (NigiriManager::Instance()->SelectedDecoType() != _autoplayDecoType) {
        int index = -1;
        for (size_t i = 0; i < menu->Configs().size(); ++i)
            if (const NigiriDecoConfig* c = menu->Configs()[i].get(); c && c->decoType == _autoplayDecoType)
                index = static_cast<int>(i);
        for (RadioCellItem* item : selector->GetComponentsInChildren<RadioCellItem>())
            if (item->ItemIndex() == index)
                if (auto p = PressablePoint(item->GetComponent<rt::Button>())) return At(*p, "decoration menu");
        // Not on screen: the menu's arrow brings the next row; the whole menu may still be on its
        // way back after the last touch.
        if (auto* next = menu->nextButton.get(); next && _autoplayMenuArrowTaps < kMaxMenuArrowTaps)
            if (auto p = PressablePoint(next)) {
                ++_autoplayMenuArrowTaps;
                return At(*p, "decoration menu arrow");
            }
        if (++_autoplayMenuWaits <= kMaxMenuWaits) return Wait();
        _autoplayDeco = AutoplayDeco::Skip;
        return std::nullopt;
    }
    const NigiriDecoConfig* config = decorator->GetNigiriDecoConfig(_autoplayDecoType);
    if (config && config->modelType == NigiriDecoConfig::NigiriDecoModelType::BurnerModel) {
        // The flame keeps the depth of its origin; held where that origin shows, it points down at the piece.
        const NigiriDecoBrush* burner = decorator->DecoBrush();
        if (!burner || !burner->brushParent) {
            _autoplayDeco = AutoplayDeco::Skip;
            return std::nullopt;
        }
        rt::Camera* camera = burner->targetCamera ? burner->targetCamera.get() : rt::Camera::main();
        if (!camera) return std::nullopt;
        const rt::Vec3 at = camera->WorldToScreenPoint(burner->brushParent->position());
        if (at.z <= 0) return std::nullopt;
        _autoplayDeco = AutoplayDeco::Done;
        return Stroke({at.x, at.y}, {at.x, at.y}, kSearFrames, 0, "flame");
    }
    // A pour: along the top of the piece, end to end.
    rt::Transform* rice = syari.get();
    rt::Camera* camera = decorator->targetCamera ? decorator->targetCamera.get() : rt::Camera::main();
    if (!rice || !camera) {
        _autoplayDeco = AutoplayDeco::Skip;
        return std::nullopt;
    }
    rt::Bounds piece(rice->position(), {0, 0, 0});
    if (const auto* r = rice->GetComponent<rt::Renderer>()) piece = r->bounds();
    for (const rt::Renderer* r : rice->GetComponentsInChildren<rt::Renderer>()) piece.Encapsulate(r->bounds());
    const rt::Vec3 top = piece.center + rt::Vec3(0, piece.extents.y, 0);
    const rt::Vec3 along(piece.extents.x * 0.7f, 0, 0);
    const rt::Vec3 from = camera->WorldToScreenPoint(top - along), to = camera->WorldToScreenPoint(top + along);
    if (from.z <= 0 || to.z <= 0) return std::nullopt;
    _autoplayDeco = AutoplayDeco::Done;
    return Stroke({from.x, from.y}, {to.x, to.y}, kPourFrames, 0, "pour");
}

}  // namespace sushi
