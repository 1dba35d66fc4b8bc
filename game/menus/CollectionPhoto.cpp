/*
 * Turns a collection id into a sprite in stages: the saved preference, the file's bytes, the PNG
 * header, the decoded texture, then a copy made by SpriteFromTexture. The first stage that fails
 * ends the call with null, so a caller gets a whole picture or nothing. No result is kept here, so
 * a repeated call reads the file again.
 */
#include "game/menus/CollectionPhoto.h"

#include <span>

#include "game/app/AppConst.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/menus/MenuPicture.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"

namespace sushi {

std::shared_ptr<rt::Sprite> CollectionPhoto::Load(int collectionId) {
    const std::string stored =
        rt::PlayerPrefs::GetString(AppConst::PREFS_PREFIX_KEY_COLLECTION_FILE + std::to_string(collectionId), "");
    if (stored.empty()) return nullptr;  // no photo taken
    const std::string expected = CollectionLogicHandler::PhotoFileName(collectionId);
    // A differing name earns only a warning; loading goes on with the path built from the id.
    if (stored != expected)
        rt::Log::Warning("CollectionContent: entry {} names its photo '{}'; reading '{}' instead", collectionId, stored,
                         expected);
    const auto path = rt::DataDirectory::Join(CollectionLogicHandler::PhotoRelativePath(collectionId));
    if (!path) return nullptr;
    const auto bytes = rt::ReadFile(*path, kMaxFileBytes);
    if (!bytes) {
        rt::Log::Error("CollectionContent: cannot read the photo of entry {} ({})", collectionId, path->string());
        return nullptr;
    }
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    rt::ImageConversion::Info info;
    std::string why;
    if (!rt::ImageConversion::ReadPNGInfo(data, info, &why)) {
        rt::Log::Error("CollectionContent: the photo of entry {} is not a PNG: {}", collectionId, why);
        return nullptr;
    }
    // The sides come from the header, before the texture is allocated. A side of 4096 passes and
    // 4097 does not; as four-byte RGBA the largest square takes 64 MiB.
    if (info.width <= 0 || info.height <= 0 || info.width > kMaxSide || info.height > kMaxSide) {
        rt::Log::Error("CollectionContent: the photo of entry {} is {}x{}, larger than a photo can be", collectionId,
                       info.width, info.height);
        return nullptr;
    }
    rt::Texture2D texture(info.width, info.height);
    if (!rt::ImageConversion::LoadImage(texture, data)) {
        rt::Log::Error("CollectionContent: the photo of entry {} does not decode", collectionId);
        return nullptr;
    }
    return SpriteFromTexture(texture);
}

}  // namespace sushi
