#pragma once
#include <string>

#include "game/flow/SceneStateLogicBase.h"

namespace sushi {

// The game's transition table: where each request leads from each scene, the events a
// transition publishes, and when unused assets are released.
class SceneStateLogic : public SceneStateLogicBase {
public:
    static inline const std::string EVENT_ON_CURRENT_SCENE_CHANGED = "EVENT_ON_CURRENT_SCENE_CHANGED";

    // The object-channel payload of EVENT_ON_CURRENT_SCENE_CHANGED.
    struct OnCurrentSceneChangedEventParam {
        OnCurrentSceneChangedEventParam(SceneType newCurrentScene, SceneType oldScene)
            : NewCurrentScene(newCurrentScene), OldScene(oldScene) {}
        SceneType NewCurrentScene;
        SceneType OldScene;
    };

    TransitionDef GetNextSceneInfo(const std::optional<TransitionParam>& param) override;
    TransitionDef GetPushSceneInfo(SceneType requestSceneType) override;
    TransitionDef GetPrevSceneInfo() override;
    TransitionDef GetReloadCurrentSceneInfo() override;
    bool ValidatePushSubScene(SceneType parent, SceneType sub) override;
    bool ValidatePopSubScene(SceneType parent, SceneType sub) override;

protected:
    void OnTransitionStarted(SceneType from, SceneType to) override;
    void OnCurrentSceneChanged(SceneType oldScene, SceneType newCurrentScene) override;
    void OnSubScenePushed(SceneType parent, SceneType pushed) override;
    void OnSubScenePoped(SceneType, SceneType) override {}
};

}  // namespace sushi
