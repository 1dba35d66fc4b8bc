#pragma once
#include "runtime/core/Behaviour.h"

namespace sushi {

// Lives for the whole run; tells analytics which scene the player left the app from.
class AnalyticsLogger : public rt::Behaviour {
protected:
    void OnApplicationPause(bool paused) override;
};

}  // namespace sushi
