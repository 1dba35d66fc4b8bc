#pragma once
#include <exception>
#include <functional>
#include <string>

#include "game/app/AppConst.h"
#include "runtime/core/Component.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Fields.h"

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

    // A value of an enumeration by its name ("Salmon") or its number ("1004"); false for
    // anything else.
    template <typename E>
    static bool ParseValue(const std::string& text, E& out) {
        int value = 0;
        const rt::EnumInfo& info = rt::EnumTraits<E>::Info();
        if (!info.ValueOf(text, value)) {
            try {
                size_t used = 0;
                value = std::stoi(text, &used);
                if (used != text.size() || !info.NameOf(value)) return false;
            } catch (const std::exception&) {
                return false;
            }
        }
        out = static_cast<E>(value);
        return true;
    }

    // Splash and start move on; the counter opens the nigiri path. Wait elsewhere.
    static Step TowardsTheAquarium(AppConst::SceneType current, const rt::Component& caller);
};

}  // namespace sushi
