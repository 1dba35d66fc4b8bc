#pragma once
#include <map>

#include "game/util/BehaviourEx.h"
#include "game/flow/DialogParam.h"
#include "game/ui/OperationGuideType.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Ref.h"

namespace sushi {

// The base of every scene's handler: the back key, the offline message, a button sound that
// survives a scene change, and the delayed start of the scene's operation guides.
class UIHandlerBase : public BehaviourEx {
public:
    rt::Ref<rt::AudioSource> uiButtonSE;  // serialized; may be absent

    static void Describe(rt::Fields<UIHandlerBase>& f) { f.Field("uiButtonSE", &UIHandlerBase::uiButtonSE); }

    void QuitApplication();
    static bool IsOffline();
    // Pushes the confirmation dialog telling the player the device is offline.
    void ShowOfflineMessage(DialogCallback callback = {});
    // With dontDestroyOnLoad the sound plays on an object of its own, so a button that closes
    // the scene still sounds to the end.
    void PlayUIButtonSE(bool dontDestroyOnLoad = false);

    // Schedules the guide of that type after its delay, when it may start now and still may then.
    void StartOperationGuideCoroutineInternal(OperationGuideType guideType);
    // Drops that type's scheduled start and stops the guide that is showing.
    void StopOperationGuideCoroutineInternal(OperationGuideType guideType);
    // No finger on the screen, and this handler's scene is the state machine's current scene.
    bool EnableToStartOperationGuide() const;

protected:
    void Start() override {}
    // Derived handlers that override it call it, or the back key goes unheard.
    void Update() override;
    void OnApplicationPause(bool isPaused) override { (void)isPaused; }
    virtual void OnBackKeyDown() {}
    // The scene's guide; scenes with one override it.
    virtual IOperationGuide* GetOperationGuide() { return nullptr; }

private:
    rt::Routine StartGuideAfterDelay(OperationGuideType guideType, float delay);

    std::map<OperationGuideType, rt::RoutineHandle> _operationGuideCoroutines;
};

}  // namespace sushi
