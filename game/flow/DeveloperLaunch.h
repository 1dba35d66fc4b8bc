#pragma once
#include <functional>

#include "game/app/AppConst.h"
#include "runtime/core/Component.h"
#include "runtime/core/Engine.h"

namespace sushi {

// The developer options that open one scene directly (--counter, --aquarium, --nigiri) walk the
// real flow there, so what they show is what a player reaches: once the launch's content update
// is done they ask the state machine for the way on, scene by scene.
class DeveloperLaunch {
public:
    enum class Step { Wait, Asked, Done };
    // Called each frame with the current scene and a component of it to ask from, until it says
    // Done; after Asked it is not called again until the current scene changes.
    using StepFn = std::function<Step(AppConst::SceneType current, const rt::Component& caller)>;

    static void Walk(rt::Engine& engine, const char* name, StepFn step);

    // Splash and start move on; the counter opens the nigiri path. Wait elsewhere.
    static Step TowardsTheAquarium(AppConst::SceneType current, const rt::Component& caller);
};

}  // namespace sushi
