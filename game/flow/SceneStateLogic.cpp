/*
 * Answers where each request leads from the current scene. A query returns a transition for the
 * base class to carry out, and a definition whose destination is Invalid means the request leads
 * nowhere. The hooks run the other way: the base class calls them when a transition starts, when
 * the top of the history changes or when a sub-scene marker is added, and they publish events and
 * release assets. No state is stored here; the answers depend on the history and markers that the
 * base class keeps.
 */
#include "game/flow/SceneStateLogic.h"

#include "game/events/EventManager.h"
#include "runtime/core/Log.h"

namespace sushi {

using ST = AppConst::SceneType;
using KT = AppConst::KitchenType;
using TT = SceneStateLogicBase::TransitionType;

namespace {

// ParallelLoadingEnabled keeps its default of false, so a transition built here is refused while
// another scene is loading.
SceneStateLogicBase::TransitionDef Def(ST to, TT method, bool archive, bool unloadCurrent = false) {
    SceneStateLogicBase::TransitionDef d;
    d.Destination = to;
    d.TransitionMethod = method;
    d.IsAssetBundleScene = archive;
    d.IsUnloadCurrentScene = unloadCurrent;
    return d;
}

bool IsOneOf(ST s, std::initializer_list<ST> list) {
    for (ST x : list)
        if (x == s) return true;
    return false;
}

}  // namespace

SceneStateLogic::TransitionDef SceneStateLogic::GetNextSceneInfo(const std::optional<TransitionParam>& param) {
    switch (GetCurrentScene()) {
        case ST::SplashScene: return Def(ST::StartScene, TT::Replace, false);
        case ST::StartScene: return Def(ST::CounterScene, TT::Replace, true);
        case ST::CounterScene: {
            if (!param) return {};
            const KT* kitchen = ParamValue<KT>(*param, "KitchenType");
            if (!kitchen) {
                // A missing key passes silently, while a key holding another type gets the
                // warning; both leave the counter in place.
                if (param->count("KitchenType"))
                    rt::Log::Warning("SceneStateLogic: \"KitchenType\" does not hold a KitchenType; no kitchen opens");
                return {};
            }
            switch (*kitchen) {
                case KT::Nigiri: return Def(ST::NigiriAquariumScene, TT::Push, true);
                case KT::Gunkan: return Def(ST::GunkanKitchenScene, TT::Push, true);
                case KT::Maki: return Def(ST::MakiKitchenScene, TT::Push, true);
            }
            return {};
        }
        case ST::NigiriAquariumScene: return Def(ST::NigiriKitchenScene, TT::Push, true);
        case ST::NigiriKitchenScene:
        case ST::GunkanKitchenScene:
        // The finished kitchen is closed beneath the completion scene: a history of Counter,
        // Gunkan, Complete shrinks to Counter, Complete.
        case ST::MakiKitchenScene: return Def(ST::CompleteScene, TT::Push, true, true);
        case ST::CompleteScene: return Def(ST::CounterScene, TT::Pop, false);
        default: return {};
    }
}

SceneStateLogic::TransitionDef SceneStateLogic::GetPushSceneInfo(ST request) {
    const ST current = GetCurrentScene();
    if (request == ST::ConfirmDialog && IsOneOf(current, {ST::StartScene, ST::ThemeShopScene, ST::CounterScene}))
        return Def(ST::ConfirmDialog, TT::Push, false);
    if (current == ST::CounterScene &&
        IsOneOf(request, {ST::CollectionsScene, ST::ThemeShopScene, ST::CustomerSyncopeCutScene}))
        return Def(request, TT::Push, true);
    if (current == ST::NigiriKitchenScene && request == ST::NigiriKappaCutScene) return Def(request, TT::Push, true);
    return {};
}

SceneStateLogic::TransitionDef SceneStateLogic::GetPrevSceneInfo() {
    const ST current = GetCurrentScene();
    if (IsOneOf(current, {ST::ConfirmDialog, ST::NigiriAquariumScene, ST::NigiriKitchenScene, ST::NigiriKappaCutScene,
                          ST::GunkanKitchenScene, ST::MakiKitchenScene, ST::CollectionsScene, ST::ThemeShopScene,
                          ST::CustomerSyncopeCutScene})) {
        // The target is whatever lies directly below in the history, so the nigiri kitchen returns
        // to the aquarium while that is open and to the counter once it is gone.
        ST prev = GetPrevScene();
        if (prev == ST::Invalid) return {};
        return Def(prev, TT::Pop, false);
    }
    if (current == ST::CounterScene) return Def(ST::StartScene, TT::Replace, false);
    return {};
}

SceneStateLogic::TransitionDef SceneStateLogic::GetReloadCurrentSceneInfo() {
    const ST current = GetCurrentScene();
    if (current == ST::StartScene) return Def(ST::StartScene, TT::Replace, false);
    if (current == ST::CounterScene && GetCurrentSubScene() == ST::EndingScene)
        return Def(ST::CounterScene, TT::Replace, true);
    return {};
}

bool SceneStateLogic::ValidatePushSubScene(ST parent, ST sub) {
    return IsOneOf(sub, {ST::EndingScene, ST::NigiriKappaCutScene}) && IsInHistory(parent);
}

// Refusing each pop means that markers leave only when the base class sees their parent or the
// sub-scene itself unload.
bool SceneStateLogic::ValidatePopSubScene(ST, ST) { return false; }

// The aquarium stands for the nigiri kitchen here, so the step from aquarium to kitchen publishes
// nothing, and a return from the aquarium to the counter counts as a cancellation.
void SceneStateLogic::OnTransitionStarted(ST from, ST to) {
    auto opensKitchen = [](ST s) {
        return IsOneOf(s, {ST::NigiriAquariumScene, ST::GunkanKitchenScene, ST::MakiKitchenScene});
    };
    auto* bus = EventManager::Instance();
    if (from == ST::CounterScene && opensKitchen(to))
        bus->TriggerEvent(AppConst::EVENT_ON_KITCHEN_STARTED);
    else if (opensKitchen(from) && to == ST::CounterScene)
        bus->TriggerEvent(AppConst::EVENT_ON_KITCHEN_CANCELED);
    else if (from == ST::CompleteScene && to == ST::CounterScene)
        bus->TriggerEvent(AppConst::EVENT_ON_COMPLETION_SCENE_ENDED);
}

void SceneStateLogic::OnCurrentSceneChanged(ST oldScene, ST newScene) {
    EventManager::Instance()->TriggerEvent(EVENT_ON_CURRENT_SCENE_CHANGED,
                                           EventObject(OnCurrentSceneChangedEventParam(newScene, oldScene)));

    // Opening the dialog over the theme shop does not release anything, because the shop stays
    // open underneath; going from the shop to the counter does.
    const bool release = (oldScene == ST::NigiriAquariumScene && newScene == ST::CounterScene) ||
                         (oldScene == ST::NigiriKitchenScene && newScene == ST::NigiriAquariumScene) ||
                         IsOneOf(oldScene, {ST::NigiriKappaCutScene, ST::GunkanKitchenScene, ST::MakiKitchenScene,
                                            ST::CompleteScene, ST::CollectionsScene, ST::CustomerSyncopeCutScene}) ||
                         (oldScene == ST::ThemeShopScene && newScene != ST::ConfirmDialog) ||
                         (oldScene == ST::CounterScene && newScene == ST::StartScene);
    if (release) ReleaseUnusedAssets();

    // Once the kappa cut-scene has played, the nigiri kitchen no longer returns to the aquarium.
    if (newScene == ST::NigiriKappaCutScene) {
        // Only the unload is requested here; the entry leaves the history when the unload is
        // reported. Counter, Aquarium, Kitchen, Cut-scene then becomes Counter, Kitchen,
        // Cut-scene, and a later step back from the kitchen finds the counter.
        for (const auto& h : History())
            if (h.sceneType == ST::NigiriAquariumScene) {
                UnloadHistoryScene(h);
                break;
            }
    }
}

void SceneStateLogic::OnSubScenePushed(ST parent, ST pushed) {
    // The ending is a marker on the counter, so no scene change occurs and the release in
    // OnCurrentSceneChanged would not run.
    if (parent == ST::CounterScene && pushed == ST::EndingScene) ReleaseUnusedAssets();
}

}  // namespace sushi
