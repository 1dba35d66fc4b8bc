/*
 * Gives scene handlers their back key, offline dialog, button sound and delayed operation guides.
 * Each guide type has at most one waiting routine, kept in _operationGuideCoroutines. The routine
 * removes its own entry when it wakes, while a stop or a new start for that type removes it
 * earlier. Whether a guide may start is checked both before and after the wait, as a touch or
 * scene change can come between.
 */
#include "game/ui/UIHandlerBase.h"

#include <memory>

#include "game/audio/DestroyOnAudioPlayEnd.h"
#include "game/app/DeviceUtils.h"
#include "game/flow/SceneStateLogicBase.h"
#include "game/flow/StateManager.h"
#include "game/flow/TransitionParam.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"

namespace sushi {

void UIHandlerBase::Update() {
    if (rt::Input::GetKeyDown(rt::KeyCode::Escape)) OnBackKeyDown();
}

void UIHandlerBase::QuitApplication() { rt::Application::Quit(); }

bool UIHandlerBase::IsOffline() { return DeviceUtils::IsOffline(); }

void UIHandlerBase::ShowOfflineMessage(DialogCallback callback) {
    TransitionParam param;
    param["SceneType"] = AppConst::SceneType::ConfirmDialog;
    param["dialogParam"] = std::make_shared<DialogParam>(DialogParam::DialogType::Offline);
    // Without a callback the key is left out of the parameters altogether.
    if (callback) param["Callback"] = std::move(callback);
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::PushScene, this, std::move(param));
}

void UIHandlerBase::PlayUIButtonSE(bool dontDestroyOnLoad) {
    auto* se = uiButtonSE.get();
    if (!se) return;
    if (!dontDestroyOnLoad) {
        se->Play();
        return;
    }
    auto* oneShot = DestroyOnAudioPlayEnd::CreateWithObject(se->clip.get());
    // The new object gets only the clip, so volume and pitch are copied to match the button's own
    // source.
    if (auto* source = oneShot->audioSource.get()) {
        source->volume = se->volume;
        source->pitch = se->pitch;
    }
    oneShot->StartPlaying();
}

bool UIHandlerBase::EnableToStartOperationGuide() const {
    if (rt::Input::GetMouseButton(0) || rt::Input::GetMouseButtonDown(0)) return false;
    // A handler whose scene is not the current one gets no guide. Invalid is refused separately,
    // or a handler without a scene would match a current scene that is Invalid too.
    const auto scene = SceneStateLogicBase::SceneTypeOf(this);
    return scene != AppConst::SceneType::Invalid && scene == StateManager::Instance()->GetCurrentScene();
}

void UIHandlerBase::StartOperationGuideCoroutineInternal(OperationGuideType guideType) {
    if (!EnableToStartOperationGuide()) return;
    IOperationGuide* guide = GetOperationGuide();
    if (!guide) {
        rt::Log::Debug("{0}: no operation guide in this scene for {1}", "UIHandlerBase", static_cast<int>(guideType));
        return;
    }
    // A repeated request restarts the wait: two calls for Tap leave one routine, timed from the
    // second.
    if (auto it = _operationGuideCoroutines.find(guideType); it != _operationGuideCoroutines.end()) {
        StopRoutine(it->second);
        _operationGuideCoroutines.erase(it);
    }
    const float delay = guide->DelayToShowGuide(guideType);
    auto handle = StartRoutine(StartGuideAfterDelay(guideType, delay));
    // An empty handle is not kept, so the map holds only routines that were started.
    if (handle) _operationGuideCoroutines[guideType] = handle;
}

rt::Routine UIHandlerBase::StartGuideAfterDelay(OperationGuideType guideType, float delay) {
    co_await rt::Seconds(delay);
    // Comes before the early return, so that no path leaves the handle of a finished routine in
    // the map.
    _operationGuideCoroutines.erase(guideType);
    if (!EnableToStartOperationGuide()) co_return;
    // Looked up again: the guide may have gone during the wait.
    if (IOperationGuide* guide = GetOperationGuide()) guide->StartGuidance(guideType);
}

void UIHandlerBase::StopOperationGuideCoroutineInternal(OperationGuideType guideType) {
    if (auto it = _operationGuideCoroutines.find(guideType); it != _operationGuideCoroutines.end()) {
        StopRoutine(it->second);
        _operationGuideCoroutines.erase(it);
    }
    // Runs even when no start was waiting, because the guide may already be showing.
    if (IOperationGuide* guide = GetOperationGuide()) guide->StopGuidance();
}

}  // namespace sushi
