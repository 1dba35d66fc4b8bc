#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/audio/AudioMixer.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Ref.h"

namespace rt {

class AudioSource;

// The engine's sound output: the mixer and the device it plays on. Headless it is the null
// device, which advances every voice by the frame's time in the Audio phase; OpenDevice() moves
// playback onto SDL's audio thread. In lockstep a device only plays what the game thread mixed
// by game time, so that when a sound ends never depends on the audio thread's pace.
class AudioSystem : public EngineService {
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Get();

    AudioMixer& mixer() { return *_mixer; }

    // Opens SDL's default output (48 kHz stereo float); false, with a warning, when there is
    // none, and the null device stays.
    bool OpenDevice();
    void CloseDevice();
    bool usingDevice() const { return _device != 0; }

    // The null device: renders `frames` of the mix into `out` (stereo interleaved) after
    // sending every source's settings, advancing playback like that much real time.
    void RenderMix(float* out, int frames);

    void Register(AudioSource* s);
    void Unregister(AudioSource* s);

    // The Audio phase.
    void Frame();

    // The device's callback: the mix itself, or in lockstep what the game thread left.
    void FillDevice(float* out, int frames);

private:
    void PushAll();
    // Lockstep with a device: mixed on the game thread, queued for the device (stereo samples).
    std::mutex _queueMutex;
    std::deque<float> _queue;
    std::atomic<bool> _gameClocked{false};
    std::unique_ptr<AudioMixer> _mixer;
    std::vector<Ref<AudioSource>> _sources;
    uint32_t _device = 0;
    double _carry = 0;  // fractions of a frame the null device still owes
};

}  // namespace rt
