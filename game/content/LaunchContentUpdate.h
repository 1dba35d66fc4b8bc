#pragma once
#include "runtime/core/Behaviour.h"

namespace rt {
class Scene;
}

namespace sushi {

// Starts the content update when the app's first scene begins, at every launch. A player who
// finished the initial download of an older content folder goes through it again.
class LaunchContentUpdate : public rt::Behaviour {
public:
    // Adds an object carrying it to `scene`.
    static void AddTo(rt::Scene& scene);

protected:
    void Start() override;
};

}  // namespace sushi
