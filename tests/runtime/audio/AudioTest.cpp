#include <gtest/gtest.h>

#include "tests/support/WavFile.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioFilters.h"
#include "runtime/audio/AudioListener.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/core/Application.h"
#include "runtime/scenefile/AssetSource.h"
#include "tests/support/World.h"

using rt::AudioClip;
using rt::AudioSource;
using rt::AudioSystem;

namespace {

// At this rate 1 ms is 48 frames, and one world step of 1/60 s is 800.
constexpr int kRate = 48000;

using rt::testing::Wav;

// A mono clip whose sample i is `f(i)`, at the mixer's rate so one frame of output is one sample.
std::unique_ptr<AudioClip> Clip(int frames, float (*f)(int), int rate = kRate) {
    auto c = AudioClip::Create("tone", frames, 1, rate);
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = f(i);
    // A clip filled this way has its samples at once, so the tests can Play it without
    // LoadAudioData.
    c->SetData(s.data(), s.size(), 0);
    return c;
}

// The value tells the index: an output of 0.005 means that sample 5 was read.
float Ramp(int i) { return static_cast<float>(i) / 1000.0f; }  // 0, 0.001, 0.002, ...
// A constant signal, so that gains can be read straight off the output wherever playback stands.
float Half(int) { return 0.5f; }

struct Rig {
    rt::GameObject* go;
    AudioSource* source;
};
Rig MakeSource(AudioClip* clip) {
    auto* go = rt::GameObject::Create("speaker");
    auto* s = go->AddComponent<AudioSource>();
    // Turned off so that nothing sounds until a test calls Play itself.
    s->playOnAwake = false;
    s->clip = clip;
    return {go, s};
}

std::vector<float> Mix(int frames) {
    // The output is interleaved stereo, two floats a frame: frame n has its left sample at out[2 *
    // n] and its right one at out[2 * n + 1].
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    AudioSystem::Get().RenderMix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioClip, DataStaysUntilEveryUserLetsGo) {
    rt::testing::World world;
    // 4800 mono samples at 48000 Hz make the 0.1 s expected below.
    std::vector<int16_t> pcm(4800, 1000);
    auto clip = AudioClip::FromWav(Wav(pcm, 1, 48000), "clips/coin.wav", /*preload=*/false);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->loadState(), rt::AudioDataLoadState::Unloaded);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->samples(), 4800);
    // Loads are counted: each one adds a user, each unload takes one away, and the samples go when
    // the count reaches 0. Here it runs 1, 2, 1, 0.
    EXPECT_TRUE(clip->LoadAudioData());  // the counter scene
    EXPECT_TRUE(clip->LoadAudioData());  // a customer's voices
    EXPECT_EQ(clip->dataUsers(), 2);
    clip->UnloadAudioData();
    EXPECT_EQ(clip->loadState(), rt::AudioDataLoadState::Loaded);
    clip->UnloadAudioData();
    EXPECT_EQ(clip->loadState(), rt::AudioDataLoadState::Unloaded);
    // The count must stay at 0 and not fall to -1, or the next load would bring it only to 0 and
    // leave the new user without a count.
    clip->UnloadAudioData();  // one too many does no harm
    EXPECT_EQ(clip->dataUsers(), 0);
    EXPECT_TRUE(clip->LoadAudioData());
    float first = 0;
    ASSERT_TRUE(clip->GetData(&first, 1, 0));
    // 16-bit samples become floats by division by 32768, so 1000 reads as about 0.0305.
    EXPECT_NEAR(first, 1000.0f / 32768, 1e-6f);

    // A preloaded clip keeps its data through unloads.
    auto pre = AudioClip::FromWav(Wav(pcm, 2, 44100), "clips/bgm.wav", true);
    ASSERT_TRUE(pre);
    EXPECT_TRUE(pre->preloadAudioData());
    EXPECT_EQ(pre->channels(), 2);
    pre->LoadAudioData();
    pre->UnloadAudioData();
    // Two unloads against one load: by the count alone the samples would be gone, so the preload
    // flag has to outweigh it.
    pre->UnloadAudioData();
    EXPECT_EQ(pre->loadState(), rt::AudioDataLoadState::Loaded);

    // A source refuses to play an unloaded clip, and one that plays keeps its samples to the end.
    clip->UnloadAudioData();
    // The unload just before took the last user away, so Play meets a clip without samples.
    Rig rig = MakeSource(clip.get());
    rig.source->Play();
    EXPECT_FALSE(rig.source->isPlaying());
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "no audio data loaded"));
    clip->LoadAudioData();
    rig.source->Play();
    // Gives back the only load while the voice still has to read the samples. The voice needs its
    // own hold on them, or the mix below would read freed memory.
    clip->UnloadAudioData();
    auto out = Mix(10);
    EXPECT_NEAR(out[0], 1000.0f / 32768, 1e-6f);
}

// A sound effect from content plays at once; music waits until it is asked for and goes again.
TEST(AudioClip, ContentClipsPreloadShortEffectsAndLeaveMusicForLater) {
    rt::MemoryAssetSource source;
    // Both clips are mono at the same rate; they differ in name and in length, 0.5 s against 12 s.
    // No exact limit between short and long is pinned down here.
    source.Add("clips/se_coin.wav", Wav(std::vector<int16_t>(kRate / 2, 1000), 1, kRate));
    source.Add("clips/bgm_counter.wav", Wav(std::vector<int16_t>(kRate * 12, 1000), 1, kRate));
    auto* se = source.Load<AudioClip>("clips/se_coin.wav");
    auto* bgm = source.Load<AudioClip>("clips/bgm_counter.wav");
    ASSERT_TRUE(se && bgm);
    EXPECT_TRUE(se->preloadAudioData());
    EXPECT_EQ(se->loadState(), rt::AudioDataLoadState::Loaded);
    EXPECT_FALSE(bgm->preloadAudioData());
    EXPECT_EQ(bgm->loadState(), rt::AudioDataLoadState::Unloaded);
    EXPECT_TRUE(bgm->LoadAudioData());
    EXPECT_EQ(bgm->loadState(), rt::AudioDataLoadState::Loaded);
}

TEST(AudioClip, RefusesBadWavFiles) {
    rt::testing::World world;
    std::vector<int16_t> pcm(100, 5);
    // The broken files are copies of this one with header bytes patched: channels at offset 22,
    // sample rate at 24, bits per sample at 34, data size at 40, low byte first. The offsets hold
    // only while Wav writes a plain 44-byte header.
    const std::string good = Wav(pcm, 1, 22050);
    std::string eightBit = good;
    eightBit[34] = 8;
    std::string fiveChannels = good;
    fiveChannels[22] = 5;
    std::string hugeChunk = good;
    // Reads as 0x7fffffff, the largest signed 32-bit size. Adding an offset to it in 32-bit
    // arithmetic would overflow, and the reader must still see that the chunk does not fit.
    hugeChunk[40] = '\xff', hugeChunk[41] = '\xff', hugeChunk[42] = '\xff', hugeChunk[43] = '\x7f';
    std::string zeroRate = good;
    zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // The cuts hit different stages: 11 bytes off the end leave the data chunk short, 30 bytes
    // stop inside the format chunk, and 36 bytes end right after it, before a data chunk begins.
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"garbage", std::string(200, 'x'), "not a RIFF/WAVE file"},
        {"truncated data", good.substr(0, good.size() - 11), "truncated"},
        {"truncated header", good.substr(0, 30), "truncated"},
        {"no data chunk", good.substr(0, 36), "no data chunk"},
        {"8-bit", eightBit, "16-bit PCM"},
        {"five channels", fiveChannels, "mono or stereo"},
        {"chunk larger than the file", hugeChunk, "runs past the end"},
        {"sample rate 0", zeroRate, "sample rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that a message from the case before cannot satisfy this one's checks.
        world.log().Clear();
        EXPECT_EQ(AudioClip::FromWav(c.bytes, "clips/bad.wav"), nullptr);
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "clips/bad.wav"));
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, c.logged));
    }
    // The unpatched file must load, or the refusals above might come from the base they share.
    EXPECT_NE(AudioClip::FromWav(good, "clips/good.wav"), nullptr);
}

TEST(AudioMixer, VolumeMasterAndMute) {
    rt::testing::World world;
    auto clip = Clip(1000, Half);
    Rig rig = MakeSource(clip.get());
    rig.source->volume = 0.5f;
    rig.source->Play();
    auto out = Mix(4);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    EXPECT_NEAR(out[1], 0.25f, 1e-6f);  // mono goes to both sides
    // The listener's volume multiplies on top of the source's: 0.5 * 0.5 * 0.5 = 0.125.
    rt::AudioListener::set_volume(0.5f);
    out = Mix(4);
    EXPECT_NEAR(out[2], 0.125f, 1e-6f);
    rig.source->mute = true;
    out = Mix(4);
    EXPECT_EQ(out[0], 0.0f);
    rig.source->mute = false;
    // A second voice beside the clip that is still playing. The factors are the sample, the
    // one-shot's own scale, the source volume and the listener volume.
    rig.source->PlayOneShot(clip.get(), 0.5f);  // adds 0.5 × 0.5 × 0.5 × 0.5
    out = Mix(4);
    EXPECT_NEAR(out[0], 0.125f + 0.0625f, 1e-6f);
    // Stop has to end the one-shot too: it has nearly all of its 1000 frames left and would
    // otherwise still be heard.
    rig.source->Stop();
    out = Mix(4);
    EXPECT_EQ(out[0], 0.0f);
}

TEST(AudioMixer, PitchResamplesForwardsAndBackwards) {
    rt::testing::World world;
    auto clip = Clip(1000, Ramp);
    Rig rig = MakeSource(clip.get());
    struct Case {
        float pitch;
        std::vector<float> expected;  // first output frames
    };
    // Output frame n reads the clip at n * pitch. With pitch 0.5, frame 1 falls between samples 0
    // and 1 and gives the mean of 0 and 0.001. With pitch -1 reading starts at the last sample,
    // 999, and counts down.
    const Case cases[] = {
        {1.0f, {0.000f, 0.001f, 0.002f}},
        {2.0f, {0.000f, 0.002f, 0.004f}},
        {0.5f, {0.000f, 0.0005f, 0.001f}},   // interpolated between samples
        {-1.0f, {0.999f, 0.998f, 0.997f}},   // from the end, backwards
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        // Set before Play, because the sign of the pitch decides at which end playback starts.
        rig.source->pitch = c.pitch;
        rig.source->Play();
        auto out = Mix(3);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(out[2 * i], c.expected[i], 1e-5f);
    }

    // A clip at half the output rate plays each of its samples over two frames.
    auto slow = Clip(100, Ramp, kRate / 2);
    // The step per output frame is 24000 / 48000 = 0.5 samples, so frame 1 lies halfway to sample
    // 1 and frame 2 is on it. The pitch goes back to 1 because the last case left it at -1.
    rig.source->clip = slow.get();
    rig.source->pitch = 1;
    rig.source->Play();
    auto out = Mix(3);
    EXPECT_NEAR(out[2], 0.0005f, 1e-6f);
    EXPECT_NEAR(out[4], 0.001f, 1e-6f);
}

TEST(AudioMixer, LoopWrapsAndTheEndStops) {
    rt::testing::World world;
    auto clip = Clip(10, Ramp);
    Rig rig = MakeSource(clip.get());
    rig.source->loop = true;
    rig.source->Play();
    // Two frames more than the clip holds, so frames 10 and 11 show what follows the end.
    auto out = Mix(12);
    EXPECT_NEAR(out[2 * 9], 0.009f, 1e-6f);
    EXPECT_NEAR(out[2 * 10], 0.0f, 1e-6f);  // wrapped to the start
    EXPECT_NEAR(out[2 * 11], 0.001f, 1e-6f);
    EXPECT_TRUE(rig.source->isPlaying());

    rig.source->loop = false;
    rig.source->Play();
    out = Mix(12);
    EXPECT_NEAR(out[2 * 9], 0.009f, 1e-6f);
    EXPECT_EQ(out[2 * 10], 0.0f);
    EXPECT_FALSE(rig.source->isPlaying());
    EXPECT_EQ(rig.source->time(), 0.0f);

    // Backwards and looping wraps from the start to the end.
    rig.source->loop = true;
    rig.source->pitch = -1;
    rig.source->Play();
    // Playback starts at sample 9, reaches sample 0 at output frame 9 and wraps to sample 9 again
    // at frame 10.
    out = Mix(12);
    EXPECT_NEAR(out[0], 0.009f, 1e-6f);
    EXPECT_NEAR(out[2 * 9], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2 * 10], 0.009f, 1e-6f);
}

TEST(AudioMixer, LowPassAttenuatesAHighTone) {
    rt::testing::World world;
    auto high = Clip(4800, [](int i) { return std::sin(2 * 3.14159265f * 8000.0f * i / kRate); });
    auto low = Clip(4800, [](int i) { return std::sin(2 * 3.14159265f * 200.0f * i / kRate); });
    // Starts at float 2400, which is frame 1200 or 25 ms in, and steps by 2 to take the left
    // channel only. Of 9600 floats that leaves 3600 samples, the number the sum is divided by. A
    // full-scale sine comes out at 1 / sqrt(2) = 0.707.
    auto rms = [](const std::vector<float>& v) {
        double s = 0;
        for (size_t i = 2400; i < v.size(); i += 2) s += v[i] * v[i];  // skip the filter's settling
        return std::sqrt(s / ((v.size() - 2400) / 2));
    };
    Rig rig = MakeSource(high.get());
    rig.source->Play();
    double open = rms(Mix(4800));
    auto* filter = rig.go->AddComponent<rt::AudioLowPassFilter>();
    filter->cutoffFrequency = 1000;
    rig.source->Play();
    double filtered = rms(Mix(4800));
    EXPECT_NEAR(open, 0.707, 0.01);
    // 8000 Hz is three octaves above 1000 Hz. A slope of 6 dB per octave would leave about 1/8 and
    // fail; 12 dB per octave leaves about 1/64 and passes.
    EXPECT_LT(filtered, open * 0.05);  // two octaves and more above the cut-off

    rig.source->clip = low.get();
    rig.source->Play();
    EXPECT_NEAR(rms(Mix(4800)), 0.707, 0.03);  // the lows pass
    // A disabled filter must drop out of the signal path while it stays on the object, so the high
    // tone is back at full level.
    filter->set_enabled(false);
    rig.source->clip = high.get();
    rig.source->Play();
    EXPECT_NEAR(rms(Mix(4800)), 0.707, 0.01);
}

TEST(AudioMixer, EchoRepeatsAfterItsDelay) {
    rt::testing::World world;
    auto click = Clip(48, Half);  // 1 ms
    Rig rig = MakeSource(click.get());
    auto* echo = rig.go->AddComponent<rt::AudioEchoFilter>();
    echo->delay = 10;  // 480 frames
    echo->decayRatio = 0.5f;
    rig.source->Play();
    // The click is over after 48 frames, long before the first repeat is due at frame 480.
    auto out = Mix(2000);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    // The voice ends with its clip: the tail is not kept (short clicks lose their echo).
    EXPECT_FALSE(rig.source->isPlaying());
    // Looping the constant clip gives an unbroken dry 0.5. At frame 480 the first repeat adds
    // another 0.5, so it comes in at full level and is not yet reduced by decayRatio.
    rig.source->loop = true;
    rig.source->Play();
    out = Mix(490);
    EXPECT_NEAR(out[2 * 480], 1.0f, 1e-6f);  // dry + the first repeat
}

TEST(AudioNullDevice, PlaybackTimeAdvancesWithTheFrames) {
    rt::testing::World world;
    auto clip = Clip(kRate * 2, Half);  // 2 s
    Rig rig = MakeSource(clip.get());
    rig.source->Play();
    world.Step(60);
    EXPECT_NEAR(rig.source->time(), 1.0f, 1e-4f);
    rig.source->pitch = 2;
    // 15 frames are 0.25 s, and pitch 2 doubles that: 1.0 + 0.5 = 1.5.
    world.Step(15);
    EXPECT_NEAR(rig.source->time(), 1.5f, 1e-4f);
    rig.source->Pause();
    world.Step(30);
    EXPECT_NEAR(rig.source->time(), 1.5f, 1e-4f);
    EXPECT_FALSE(rig.source->isPlaying());
    rig.source->UnPause();
    rig.source->pitch = 1;
    // Seeking works during playback: 30 frames at pitch 1 lead from 0.25 to 0.75.
    rig.source->set_time(0.25f);
    world.Step(30);
    EXPECT_NEAR(rig.source->time(), 0.75f, 1e-4f);
    // 0.75 + 1.5 = 2.25 s, beyond the clip's 2 seconds.
    world.Step(90);  // past the end
    EXPECT_FALSE(rig.source->isPlaying());

    // Time set while stopped is where the next Play starts.
    rig.source->set_time(1.5f);
    rig.source->Play();
    EXPECT_NEAR(rig.source->time(), 1.5f, 1e-4f);
    EXPECT_TRUE(rig.source->isPlaying());

    // Pitch 0 holds the music where it is without stopping it (a standing turntable).
    rig.source->pitch = 0;
    world.Step(30);
    EXPECT_NEAR(rig.source->time(), 1.5f, 1e-4f);
    EXPECT_TRUE(rig.source->isPlaying());

    // Deactivating the object stops the sound; playOnAwake starts it again on activation.
    rig.source->playOnAwake = true;
    rig.source->pitch = 1;
    rig.go->SetActive(false);
    EXPECT_FALSE(rig.source->isPlaying());
    rig.go->SetActive(true);
    EXPECT_TRUE(rig.source->isPlaying());
    // Activation starts the clip over and does not resume at the 1.5 s where it was cut off.
    EXPECT_NEAR(rig.source->time(), 0.0f, 1e-4f);
}

TEST(AudioNullDevice, ADestroyedSourceFallsSilent) {
    rt::testing::World world;
    auto clip = Clip(kRate, Half);
    Rig rig = MakeSource(clip.get());
    // Looping, so this voice cannot end by itself; the one-shot lasts a full second and cannot run
    // out within two steps either. Only the destroy can bring the count to 0.
    rig.source->loop = true;
    rig.source->Play();
    rig.source->PlayOneShot(clip.get());
    world.Step(1);
    EXPECT_EQ(AudioSystem::Get().mixer().VoiceCount(), 2u);
    rt::Destroy(rig.go);
    world.Step(1);
    EXPECT_EQ(AudioSystem::Get().mixer().VoiceCount(), 0u);
}

TEST(AudioDevice, OpensOnSdlsOutputAndPlaysThroughItsCallback) {
    // SDL's dummy driver runs the real callback path without sound hardware.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::testing::World world;
    auto& audio = rt::AudioSystem::Get();
    // SDL looks up the driver name in the environment when its audio starts, so the variable has
    // to be set before this call.
    ASSERT_TRUE(audio.OpenDevice()) << "the dummy driver is always there";
    EXPECT_TRUE(audio.usingDevice());
    auto clip = rt::AudioClip::FromWav(Wav(std::vector<int16_t>(48000, 1000), 1, kRate), "tone");
    auto* source = rt::GameObject::Create("s")->AddComponent<rt::AudioSource>();
    source->clip = clip.get();
    source->Play();
    world.Step();
    // The device thread, not the frames, moves playback on.
    for (int i = 0; i < 200 && source->time() == 0.0f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait gives up after 200 sleeps of 5 ms, about a second, so a device that never plays
    // fails the check below and does not hang the run.
    world.Step();
    EXPECT_GT(source->time(), 0.0f);
    // Closed while the clip still exists, since the device thread reads its samples.
    audio.CloseDevice();
    EXPECT_FALSE(audio.usingDevice());
    ::unsetenv("SDL_AUDIODRIVER");
}

// In lockstep (a recorded window run) the device plays what the frames mixed: a sound ends at
// the frame its length says, however fast or late the device thread pulls, as without a device.
TEST(AudioDevice, InLockstepPlaybackFollowsTheFramesNotTheDeviceThread) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto framesUntilTheEnd = [](bool device) {
        rt::testing::World world;
        rt::Application::set_lockstep(true);
        auto& audio = rt::AudioSystem::Get();
        if (device) {
            EXPECT_TRUE(audio.OpenDevice());
        }
        auto clip = Clip(kRate / 2, Half);  // 0.5 s: 30 frames
        Rig rig = MakeSource(clip.get());
        rig.source->Play();
        int frames = 0;
        while (rig.source->isPlaying() && frames < 120) {
            // Time for the device thread to pull as much as it likes.
            if (device) std::this_thread::sleep_for(std::chrono::milliseconds(frames % 3 == 0 ? 20 : 0));
            EXPECT_NEAR(rig.source->time(), frames / 60.0f, 1e-4f) << "frame " << frames;
            world.Step();
            ++frames;
        }
        audio.CloseDevice();
        return frames;
    };
    const int withDevice = framesUntilTheEnd(true), without = framesUntilTheEnd(false);
    EXPECT_EQ(withDevice, without);
    EXPECT_EQ(without, 30);
    ::unsetenv("SDL_AUDIODRIVER");
}
