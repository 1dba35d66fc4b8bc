// Sound clips load as assets from scene files and archives.
#include "runtime/audio/AudioClip.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/AssetSource.h"

namespace rt {
namespace {

std::unique_ptr<Object> LoadWav(const AssetLoadRequest& r) {
    // The file's name without folders and extension names the clip.
    std::string name = r.path.substr(r.path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    return AudioClip::FromWav(r.bytes, name, false);
}

RT_REGISTER_ASSET_LOADER(AudioClip, ".wav", LoadWav);

}  // namespace
}  // namespace rt
