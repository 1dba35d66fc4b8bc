/*
 * Moves the game from scene to scene by polling in a PreUpdate hook and asking the state machine
 * for transitions on behalf of the current scene. Walk installs the hook, holds it back while the
 * content update runs, then passes the current scene to a step function. The step's answer decides
 * what follows: another call next frame, a pause until the scene changes, or the end of the hook.
 * TowardsTheAquarium is one such step.
 */
#include "game/flow/DeveloperLaunch.h"

#include <memory>
#include <string>

#include "game/content/AssetBundleUpdateManager.h"
#include "game/flow/StateManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;

// A component of the current scene to ask from; a scene still without content gets an empty
// object to ask with.
const rt::Component* CallerInCurrentScene(const char* name) {
    const ST current = StateManager::Instance()->GetCurrentScene();
    for (int i = 0; i < rt::SceneManager::sceneCount(); ++i) {
        rt::Scene* s = rt::SceneManager::GetSceneAt(i);
        if (!s || !s->isLoaded() || SceneStateLogicBase::SceneTypeOf(*s) != current) continue;
        if (s->rootCount() == 0) rt::GameObject::Create(name, s);
        return s->roots().front()->transform();
    }
    // No loaded scene matches the current type yet; Walk simply tries again on the next frame.
    return nullptr;
}

}  // namespace

void DeveloperLaunch::Walk(rt::Engine& engine, const char* name, StepFn step) {
    struct Progress {
        int hook = -1;
        ST asked = ST::Invalid;
        bool updateSeen = false;
        int framesWaited = 0;
    };
    // The hook's id is known only after AddHook returns, yet the callback needs it to remove
    // itself, so both share this record. The engine is captured by reference and must outlive the
    // hook.
    auto progress = std::make_shared<Progress>();
    progress->hook = engine.AddHook(rt::Phase::PreUpdate, [&engine, progress, name = std::string(name),
                                                           step = std::move(step)] {
        Progress& p = *progress;
        // The launch's content update runs first; the scenes come from what it brought.
        if (AssetBundleUpdateManager::Instance()->Status() != AssetBundleUpdateManager::UpdateStatus::NotStarted) {
            p.updateSeen = true;
            return;
        }
        // NotStarted can mean before the update or after it, and updateSeen tells the two apart.
        // If no update shows up, 119 frames are skipped and the 120th goes on without one.
        if (!p.updateSeen && ++p.framesWaited < 120) return;  // it starts with the first scene
        const ST current = StateManager::Instance()->GetCurrentScene();
        // Keeps one scene from being asked to move on twice while its transition is under way. As
        // asked starts out as Invalid, no step runs while the current scene is Invalid either.
        if (p.asked == current) return;
        const rt::Component* caller = CallerInCurrentScene(name.c_str());
        if (!caller) return;
        switch (step(current, *caller)) {
            case Step::Wait: break;
            case Step::Asked: p.asked = current; break;
            case Step::Done: engine.RemoveHook(p.hook); break;
        }
    });
}

DeveloperLaunch::Step DeveloperLaunch::TowardsTheAquarium(ST current, const rt::Component& caller) {
    using API = StateManager::SceneManagementAPI;
    auto* state = StateManager::Instance();
    if (current == ST::SplashScene || current == ST::StartScene) {
        state->Request(API::GoToNextScene, &caller);
        return Step::Asked;
    }
    if (current == ST::CounterScene) {
        state->Request(API::GoToNextScene, &caller, TransitionParam{{"KitchenType", AppConst::KitchenType::Nigiri}});
        return Step::Asked;
    }
    // This step does not answer Done, so its hook stays installed and keeps polling in the scenes
    // it has no request for.
    return Step::Wait;
}

}  // namespace sushi
