#pragma once
#include <functional>
#include <memory>

#include "game/audio/AudioVolumeFade.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/render/Texture2D.h"

namespace rt {
class Transform;
}

namespace sushi {

// The base of the game's scene components: delayed callbacks, music fades, layers.
class BehaviourEx : public rt::Behaviour {
public:
    // Waits `time` seconds of game time, then calls `callback` when set. Start it with
    // StartRoutine.
    static rt::Routine DelayedCallback(float time, std::function<void()> callback);
    // Waits `frameCount` frames (none when 0 or less), then calls `callback` when set.
    static rt::Routine DelayedCallbackWithFrames(int frameCount, std::function<void()> callback);

    // Fades `bgm` out over a second; at the end stops it, puts its volume back and calls
    // `callback`, also when another fade cut this one short.
    void FadeoutBGM(rt::AudioSource* bgm, std::function<void()> callback = {});
    // Fades to `volumeTo`; the source keeps playing. `callback` runs when the fade ends, cut
    // short or not.
    void FadeAudioTo(rt::AudioSource* audioSource, float duration, float volumeTo, std::function<void()> callback = {});
    void CancelAudioFade();
    // The fader on this object, made when missing; a running fade is cancelled first.
    AudioVolumeFade* GetAudioVolumeFade();

    // A 1x1 texture of that colour that repeats (a flat fill for any material).
    static std::unique_ptr<rt::Texture2D> CreateFillColorTexture(const rt::Color& color);

    // Every descendant of `parent`, not `parent` itself, goes to `layer`.
    static void SetChildrenLayer(rt::Transform* parent, int layer);
};

}  // namespace sushi
