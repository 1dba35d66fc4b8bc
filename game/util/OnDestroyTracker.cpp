/*
 * Logs the object's name and instance ID at debug level when this component is destroyed.
 */
#include "game/util/OnDestroyTracker.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

void OnDestroyTracker::OnDestroy() {
    rt::Log::Debug("OnDestroy: {0}({1})", gameObject()->name(), gameObject()->GetInstanceID());
}

RT_REGISTER_COMPONENT(OnDestroyTracker);

}  // namespace sushi
