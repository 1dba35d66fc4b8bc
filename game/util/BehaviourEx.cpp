/*
 * Runs callbacks after a wait and drives volume fades through one AudioVolumeFade component on the
 * same object. Both fade methods get it from GetAudioVolumeFade, which cancels before it hands out
 * an existing fader, so a new fade takes the place of the old one. A null source ends a fade call
 * at once, without running its callback.
 */
#include "game/util/BehaviourEx.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"

namespace sushi {

// The coroutine holds `callback` by value, so it outlives the caller's own; pointers captured
// inside it still have to stay valid through the wait.
rt::Routine BehaviourEx::DelayedCallback(float time, std::function<void()> callback) {
    co_await rt::Seconds(time);
    if (callback) callback();
}

rt::Routine BehaviourEx::DelayedCallbackWithFrames(int frameCount, std::function<void()> callback) {
    co_await rt::Frames(frameCount);
    if (callback) callback();
}

void BehaviourEx::FadeoutBGM(rt::AudioSource* bgm, std::function<void()> callback) {
    if (!bgm) return;
    GetAudioVolumeFade()->FadeOut(bgm, 1.0f, rt::Ease::OutQuad,
                                  [callback = std::move(callback)](rt::AudioSource* s, float volumeFrom, bool) {
                                      // Cut short or not, the caller goes on (the ending waits for
                                      // this to start its music). A gone source is left alone.
                                      if (s) {
                                          // Stopping comes before the volume is put back, so the
                                          // music is not heard jumping to full level. A source
                                          // that started at 0.8 is left stopped at 0.8, ready to
                                          // be played again.
                                          s->Stop();
                                          s->volume = volumeFrom;
                                      }
                                      if (callback) callback();
                                  });
}

void BehaviourEx::FadeAudioTo(rt::AudioSource* audioSource, float duration, float volumeTo,
                              std::function<void()> callback) {
    if (!audioSource) return;
    GetAudioVolumeFade()->StartFadeTo(audioSource, duration, volumeTo, rt::Ease::OutSine,
                                      [callback = std::move(callback)](rt::AudioSource*, float, bool) {
                                          if (callback) callback();
                                      });
}

void BehaviourEx::CancelAudioFade() {
    if (GetComponent<AudioVolumeFade>()) AudioVolumeFade::Cancel();
}

AudioVolumeFade* BehaviourEx::GetAudioVolumeFade() {
    if (auto* fader = GetComponent<AudioVolumeFade>()) {
        AudioVolumeFade::Cancel();
        return fader;
    }
    return gameObject()->AddComponent<AudioVolumeFade>();
}

void BehaviourEx::SetChildrenLayer(rt::Transform* parent, int layer) {
    if (!parent) return;
    for (rt::Transform* child : parent->children()) {
        child->gameObject()->set_layer(layer);
        SetChildrenLayer(child, layer);
    }
}

std::unique_ptr<rt::Texture2D> BehaviourEx::CreateFillColorTexture(const rt::Color& color) {
    auto tex = std::make_unique<rt::Texture2D>(1, 1);
    // With a single repeating texel, every texture coordinate gives the same colour, also outside
    // 0 to 1.
    tex->set_wrapMode(rt::TextureWrapMode::Repeat);
    tex->SetPixel(0, 0, color);
    tex->Apply();
    return tex;
}

}  // namespace sushi
