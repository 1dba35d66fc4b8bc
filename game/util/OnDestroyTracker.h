#pragma once
#include "runtime/core/Behaviour.h"

namespace sushi {

// Development aid: writes a line when its object is destroyed.
class OnDestroyTracker : public rt::Behaviour {
protected:
    void OnDestroy() override;
};

}  // namespace sushi
