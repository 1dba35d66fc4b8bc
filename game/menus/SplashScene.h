#pragma once
#include "game/ui/UIHandlerBase.h"
#include "runtime/core/Ref.h"
#include "runtime/render/VideoClip.h"
#include "runtime/render/VideoPlayer.h"

namespace sushi {

// The first scene: plays the title clip, starts the content update, and moves on to the start
// screen when the clip ends or the player touches the screen.
class SplashScene : public UIHandlerBase {
public:
    rt::Ref<rt::VideoClip> slpashVideo_low;  // serialized; the clip for screens below HD
    // serialized; the same clips with the Japanese title, for Japanese devices
    rt::Ref<rt::VideoClip> splashVideo_ja, splashVideo_low_ja;

    static void Describe(rt::Fields<SplashScene>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("slpashVideo_low", &SplashScene::slpashVideo_low)
            .Field("splashVideo_ja", &SplashScene::splashVideo_ja)
            .Field("splashVideo_low_ja", &SplashScene::splashVideo_low_ja);
    }

    bool nextSceneRequested() const { return _nextSceneRequested; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GoToNextScene();

    rt::Ref<rt::VideoPlayer> _videoPlayer;
    int _prepared = 0, _error = 0, _ended = 0;
    bool _nextSceneRequested = false;
};

}  // namespace sushi
