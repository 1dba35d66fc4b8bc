// Sound clips load as assets from scene files and archives.
#include "runtime/audio/AudioClip.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/AssetSource.h"

namespace rt {
namespace {

constexpr float kLongestPreloadedSeconds = 10.0f;

std::unique_ptr<Object> LoadWav(const AssetLoadRequest& r) {
    // The file's name without folders and extension names the clip.
    std::string name = r.path.substr(r.path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    // Short sounds are decoded as they load so a one-shot effect can play at once; long ones
    // (music) wait for LoadAudioData and go again with UnloadAudioData.
    auto clip = AudioClip::FromWav(r.bytes, name, false);
    if (clip && clip->length() <= kLongestPreloadedSeconds) clip = AudioClip::FromWav(r.bytes, name, true);
    return clip;
}

RT_REGISTER_ASSET_LOADER(AudioClip, ".wav", LoadWav);

}  // namespace
}  // namespace rt
