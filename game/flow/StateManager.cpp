/*
 * Checks and forwards requests to move between scenes, and runs the rotation of customers at the
 * counter. A request passes the caller check, is turned into a destination by the scene logic and
 * is then handed back to that logic to be carried out. The rotation is separate: a shuffled list
 * and an index into it, where -1 means nobody has come in yet. ResetCustomers has to draw a list
 * before the current and next customer can be anything but None.
 */
#include "game/flow/StateManager.h"

#include "game/events/EventManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {

using ST = AppConst::SceneType;
using CT = AppConst::CharacterType;

const char* ToString(StateManager::SceneManagementAPI api) {
    switch (api) {
        case StateManager::SceneManagementAPI::GoToNextScene: return "GoToNextScene";
        case StateManager::SceneManagementAPI::GoBackToPrevScene: return "GoBackToPrevScene";
        case StateManager::SceneManagementAPI::PushScene: return "PushScene";
        case StateManager::SceneManagementAPI::PopScene: return "PopScene";
        case StateManager::SceneManagementAPI::UnloadPrevStackedScene: return "UnloadPrevStackedScene";
        case StateManager::SceneManagementAPI::ReloadCurrentScene: return "ReloadCurrentScene";
    }
    return "?";
}

StateManager::StateManager() : _sceneStateLogic(std::make_unique<SceneStateLogic>()) { set_name("StateManager"); }

void StateManager::Request(SceneManagementAPI managementType, const rt::Component* caller,
                           std::optional<TransitionParam> param) {
    if (!_sceneStateLogic->ValidateCaller(caller)) return;
    auto& logic = *_sceneStateLogic;
    SceneStateLogic::TransitionDef def;
    switch (managementType) {
        case SceneManagementAPI::GoToNextScene:
            def = logic.GetNextSceneInfo(param);
            rt::Log::Debug("GoToNextScene: {}", EnumName(def.Destination));
            break;
        case SceneManagementAPI::GoBackToPrevScene:
        case SceneManagementAPI::PopScene: def = logic.GetPrevSceneInfo(); break;
        case SceneManagementAPI::PushScene: {
            // The pointer refers into param, which is also passed on to Transit, so the opened
            // scene finds the "SceneType" key in its own table.
            const ST* requested = param ? ParamValue<ST>(*param, "SceneType") : nullptr;
            if (!requested) {
                rt::Log::Warning("StateManager: PushScene needs a \"SceneType\" holding a SceneType; ignored");
                return;
            }
            def = logic.GetPushSceneInfo(*requested);
            break;
        }
        case SceneManagementAPI::ReloadCurrentScene: def = logic.GetReloadCurrentSceneInfo(); break;
        case SceneManagementAPI::UnloadPrevStackedScene: logic.UnloadPrevStackedScene(); return;
    }
    if (def.Destination == ST::Invalid) {
        rt::Log::Debug("StateManager: {} from {} leads nowhere", ToString(managementType), EnumName(GetCurrentScene()));
        return;
    }
    logic.Transit(def, param);
}

const TransitionParam* StateManager::GetTransitionParam(const rt::Component* caller) const {
    // The lookup uses the caller's own scene type, so a covered scene still gets its table. The
    // pointer refers to the stored table and must not be kept past that scene's unload.
    return _sceneStateLogic->GetTransitionParam(SceneStateLogicBase::SceneTypeOf(caller));
}

void StateManager::ResetCustomers() {
    SelectCustomersRandomly();
    IsAllCustomersWentOut = false;
}

void StateManager::SelectCustomersRandomly() {
    _customerList.clear();
    for (const auto& [name, value] : rt::EnumTraits<CT>::Info().values)
        if (static_cast<CT>(value) != CT::None) _customerList.push_back(static_cast<CT>(value));
    // Shuffling before the cut makes both the order and the one left out random: of seven
    // characters, the one shuffled into last place is dropped.
    rt::Random::Shuffle(_customerList);
    // The size test matters, because resize would otherwise pad a short list with zero-valued
    // entries.
    if (_customerList.size() > static_cast<size_t>(kCustomersPerRound)) _customerList.resize(kCustomersPerRound);
    _currentCustomerIndex = -1;
}

bool StateManager::CanNewCustomerComeIn() const { return _currentCustomerIndex + 1 < kCustomersPerRound; }

void StateManager::OnCustomerChanged() {
    // At index 4 the sum is 5 and the last customer still comes in; at index 5 it is 6, so the
    // index stays and no event is sent.
    if (_currentCustomerIndex + 1 > kCustomersPerRound - 1) return;
    ++_currentCustomerIndex;
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_CUSTOMER_CHANGED);
}

void StateManager::OnCustomerStartGoOut() { IsAllCustomersWentOut = _currentCustomerIndex == kCustomersPerRound - 1; }

CT StateManager::GetCurrentCustomer() const {
    if (_customerList.empty()) return CT::None;
    // Before the first arrival the index is -1, and the first customer is already given as the
    // current one.
    size_t i = _currentCustomerIndex < 0 ? 0 : static_cast<size_t>(_currentCustomerIndex);
    return i < _customerList.size() ? _customerList[i] : CT::None;
}

CT StateManager::GetNextCustomer() const {
    size_t next = static_cast<size_t>(_currentCustomerIndex + 1);
    return next < _customerList.size() ? _customerList[next] : CT::None;
}

bool StateManager::IsFirstCustomer(CT customer) const {
    return !_customerList.empty() && _customerList.front() == customer;
}

bool StateManager::IsLastCustomer(CT customer) const {
    return !_customerList.empty() && _customerList.back() == customer;
}

void StateManager::ReplaceNextCustomer(CT customer) {
    // Only the customer due next is swapped; after the last of six, next is 6, past the end, and
    // nothing changes.
    size_t next = static_cast<size_t>(_currentCustomerIndex + 1);
    if (next < _customerList.size()) _customerList[next] = customer;
}

void StateManager::SetCustomerFirstRoundEnd() {
    rt::PlayerPrefs::SetInt(AppConst::PREFS_CUSTOMER_FIRST_ROUND_END, 1);
    rt::PlayerPrefs::Save();
}

bool StateManager::IsCustomerFirstRoundEnded() const {
    // An unset preference reads as 0, so the first round counts as not ended until
    // SetCustomerFirstRoundEnd has run.
    return rt::PlayerPrefs::GetInt(AppConst::PREFS_CUSTOMER_FIRST_ROUND_END, 0) == 1;
}

}  // namespace sushi
