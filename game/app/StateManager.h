#pragma once
#include "game/app/AppConst.h"
#include "game/app/Singleton.h"

namespace sushi {

// The scene state machine's service: where the app is and where a request leads.
class StateManager : public Singleton<StateManager> {
public:
    StateManager();

    AppConst::SceneType GetCurrentScene() const { return _current; }
    AppConst::SceneType GetCurrentSubScene() const { return _subScene; }

private:
    AppConst::SceneType _current = AppConst::SceneType::Invalid;
    AppConst::SceneType _subScene = AppConst::SceneType::Invalid;
};

}  // namespace sushi
