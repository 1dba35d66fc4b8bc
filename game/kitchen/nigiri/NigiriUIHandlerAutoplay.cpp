// The headless player's part of the nigiri kitchen: what a person's finger would do next.
#include <algorithm>
#include <cmath>

#include "game/flow/StateManager.h"
#include "game/kitchen/cutting/CutAutoplay.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriNetaSpawner.h"
#include "game/kitchen/nigiri/NigiriUIHandler.h"
#include "game/kitchen/physics/NetaDragger.h"
#include "runtime/geometry/MeshSplitter.h"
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

}  // namespace sushi
