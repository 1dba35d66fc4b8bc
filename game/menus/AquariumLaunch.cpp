// --aquarium Y: straight to the aquarium once the launch's content update is done (through the
// counter, as a nigiri order would go), with the camera at height Y. A developer's way to look
// at the tank until the start screens lead there.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/app/AppConst.h"
#include "game/flow/DeveloperLaunch.h"
#include "game/menus/AquariumUIHandler.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;

void Install(rt::Engine& engine) {
    const auto option = rt::CommandLine::Get("aquarium");
    if (!option) return;
    float cameraY = 0;
    try {
        cameraY = std::stof(*option);
    } catch (const std::exception&) {
        rt::Log::Warning("--aquarium: '{}' is not a height; the camera starts where the scene puts it", *option);
        cameraY = std::numeric_limits<float>::quiet_NaN();
    }
    DeveloperLaunch::Walk(engine, "AquariumLaunch", [cameraY](ST current, const rt::Component& caller) {
        if (current != ST::NigiriAquariumScene) return DeveloperLaunch::TowardsTheAquarium(current, caller);
        auto handlers = rt::Object::FindAllOfType<AquariumUIHandler>();
        if (handlers.empty()) return DeveloperLaunch::Step::Wait;
        if (auto* mover = handlers.front()->cameraMover.get(); mover && std::isfinite(cameraY)) {
            rt::Transform* holder = mover->transform();
            const rt::Vec3 p = holder->position();
            holder->set_position({p.x, std::clamp(cameraY, mover->minPosition.y, mover->maxPosition.y), p.z});
            // The asked height is where the look starts: no opening move over it.
            if (auto* opening = handlers.front()->mainAnimator.get()) opening->set_enabled(false);
        }
        return DeveloperLaunch::Step::Done;
    });
}
RT_ENGINE_MODULE("AquariumLaunch", Install);

}  // namespace
}  // namespace sushi
