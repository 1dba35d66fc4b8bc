#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "game/app/AppConst.h"
#include "game/flow/SceneStateLogic.h"
#include "game/app/Singleton.h"
#include "game/flow/TransitionParam.h"

namespace rt {
class Component;
}

namespace sushi {

// The one door for scene moves, and the counter's customer rotation. Only a component of the
// current scene can move the app; the transition table decides where a request leads.
class StateManager : public Singleton<StateManager> {
public:
    using SceneType = AppConst::SceneType;
    using CharacterType = AppConst::CharacterType;

    enum class SceneManagementAPI : int {
        GoToNextScene = 0,
        GoBackToPrevScene = 1,
        PushScene = 2,
        PopScene = 3,
        UnloadPrevStackedScene = 4,
        ReloadCurrentScene = 5,
    };

    static constexpr int kCustomersPerRound = 6;

    StateManager();

    void Request(SceneManagementAPI managementType, const rt::Component* caller,
                 std::optional<TransitionParam> param = std::nullopt);
    // The table stored for the caller's own scene; null when none.
    const TransitionParam* GetTransitionParam(const rt::Component* caller) const;

    bool RequestPushSubScene(SceneType parent, SceneType sub) {
        return _sceneStateLogic->RequestPushSubScene(parent, sub);
    }
    bool RequestPopSubScene(SceneType parent, SceneType sub) {
        return _sceneStateLogic->RequestPopSubScene(parent, sub);
    }

    SceneType GetCurrentScene() const { return _sceneStateLogic->GetCurrentScene(); }
    SceneType GetCurrentSubScene() const { return _sceneStateLogic->GetCurrentSubScene(); }
    SceneType GetCurrentSubSceneOfScene(SceneType parent) const {
        return _sceneStateLogic->GetCurrentSubSceneOfScene(parent);
    }
    SceneType GetCurrentRequestedAssetBundleScene() const {
        return _sceneStateLogic->GetCurrentRequestedAssetBundleScene();
    }
    void OnLoadingAssetBundleSceneFinished(SceneType requested, bool isError) {
        _sceneStateLogic->OnLoadingAssetBundleSceneFinished(requested, isError);
    }
    SceneStateLogic& sceneStateLogic() { return *_sceneStateLogic; }

    // Customer rotation: six different customers a round, one of the seven sits out.
    void ResetCustomers();
    bool CanNewCustomerComeIn() const;
    int GetNumberOfCustomersCameIn() const { return _currentCustomerIndex + 1; }
    void OnCustomerChanged();
    void OnCustomerStartGoOut();
    CharacterType GetCurrentCustomer() const;
    // None when the round has no further customer.
    CharacterType GetNextCustomer() const;
    bool IsFirstCustomer(CharacterType customer) const;
    bool IsLastCustomer(CharacterType customer) const;
    void ReplaceNextCustomer(CharacterType customer);
    void SetCustomerFirstRoundEnd();
    bool IsCustomerFirstRoundEnded() const;
    const std::vector<CharacterType>& Customers() const { return _customerList; }
    int CurrentCustomerIndex() const { return _currentCustomerIndex; }

    bool IsAllCustomersWentOut = false;

private:
    void SelectCustomersRandomly();

    std::unique_ptr<SceneStateLogic> _sceneStateLogic;
    std::vector<CharacterType> _customerList;
    int _currentCustomerIndex = -1;
};

const char* ToString(StateManager::SceneManagementAPI api);

}  // namespace sushi
