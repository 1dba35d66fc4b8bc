/*
 * On start the newest plate's netaAndCount is checked against the collection, and a match renders
 * the camera once into an off-screen texture, cuts a square from it and stores that as a PNG. The
 * preference that names the file is written last, so a failure at an earlier step leaves the
 * preference as it was. The camera is borrowed for that one render and pointed back at the screen
 * before the texture is released.
 */
#include "game/counter/CompletionSnapShot.h"

#include <algorithm>
#include <cmath>

#include "game/app/AppConst.h"
#include "game/data/SushiContainer.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/data/SushiPlateInfo.h"
#include "game/util/RenderTextureExtensions.h"
#include "game/util/TextureUtils.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/render/RenderTexture.h"

namespace sushi {

void CompletionSnapShot::Start() {
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    const auto* info = plate ? plate->GetComponent<SushiPlateInfo>() : nullptr;
    if (!info) return;
    // Held as a Ref, so a match reported after this object is gone takes no photo.
    rt::Ref<CompletionSnapShot> self(this);
    CollectionLogicHandler::Instance()->CheckCollectionMatch(info->netaAndCount, [self](int id) {
        if (auto* s = self.get()) s->OnCollectionMatchedCallback(id);
    });
}

void CompletionSnapShot::OnCollectionMatchedCallback(int collectionId) { CaptchaScreen(collectionId); }

rt::RectInt CompletionSnapShot::PhotoSquare(int width, int height) {
    // 1080 × 1920 gives side 771 and margin 309, so the square starts at x = (1080 - 771) / 2 =
    // 154.
    int side = static_cast<int>(std::floor(width / 1.4));
    int margin = static_cast<int>(std::floor(height / 6.2));
    // A wide screen would cut above the picture's top: the square shrinks to what is there.
    margin = std::clamp(margin, 0, std::max(height - 1, 0));
    // On 1920 × 1080 the side would be 1371 with a margin of 174; it is cut to 1080 - 174 = 906.
    side = std::clamp(side, 0, std::min(width, height - margin));
    return {(width - side) / 2, margin, side, side};
}

bool CompletionSnapShot::CaptchaScreen(int collectionId) {
    rt::Camera* camera = mainCamera.get();
    const int width = rt::DeviceInfo::Get().screenWidth, height = rt::DeviceInfo::Get().screenHeight;
    rt::Log::Debug("Screen width:{0}, height:{1}", width, height);
    if (!camera || width <= 0 || height <= 0) {
        rt::Log::Warning("CompletionSnapShot: no camera or screen; no photo of collection {}", collectionId);
        return false;
    }
    rt::RenderTexture* target = rt::RenderTexture::GetTemporary(width, height, 24);
    const auto clearFlags = camera->clearFlags;
    const rt::Color background = camera->backgroundColor;
    camera->targetTexture = target;
    camera->clearFlags = rt::CameraClearFlags::SolidColor;
    // Zero alpha, so the parts where the camera draws nothing stay transparent.
    camera->backgroundColor = rt::Color{0, 0, 0, 0};
    camera->Render();
    camera->targetTexture = nullptr;
    camera->clearFlags = rt::CameraClearFlags::Depth;
    camera->backgroundColor = background;
    (void)clearFlags;

    const rt::RectInt square = PhotoSquare(width, height);
    rt::Log::Debug("Screen width:{0}, height:{1}, clippedSize: {2} margin_height: {3}", width, height, square.width,
                   square.y);
    std::unique_ptr<rt::Texture2D> photo = RenderTextureExtensions::ConvertToTexture(target, square);
    // Released only after the square has been taken from it, and before the early return, so that
    // neither outcome keeps the texture.
    rt::RenderTexture::ReleaseTemporary(target);
    if (!photo || square.width <= 0) return false;

    const std::string fileName = CollectionLogicHandler::PhotoFileName(collectionId);
    // The file is complete (written aside, then renamed) before anything points at it.
    if (!TextureUtils::SaveTextureAsPNG(photo.get(), "collection", fileName)) return false;
    rt::Log::Debug("path: {}", CollectionLogicHandler::PhotoRelativePath(collectionId));
    rt::PlayerPrefs::SetString(AppConst::PREFS_PREFIX_KEY_COLLECTION_FILE + std::to_string(collectionId), fileName);
    rt::PlayerPrefs::Save();
    ++_photos;
    return true;
}

RT_REGISTER_COMPONENT(CompletionSnapShot);

}  // namespace sushi
