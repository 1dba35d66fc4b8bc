/*
 * Loads built-in pictures as sprites and hands them to components in Awake. LoadMenuPicture
 * fetches the texture and SpriteFromTexture copies its pixels; MenuPicture fills one image with
 * the result, while GaugeDigitPictures collects ten for a gauge and has it redraw.
 */
#include "game/menus/MenuPicture.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/render/Texture2D.h"
#include "runtime/scenefile/Resources.h"

namespace sushi {

std::shared_ptr<rt::Sprite> LoadMenuPicture(const std::string& path) {
    auto* tex = rt::Resources::Load<rt::Texture2D>(path);
    if (!tex) {
        rt::Log::Warning("MenuPicture: no picture at '{0}'", path);
        return nullptr;
    }
    return SpriteFromTexture(*tex);
}

std::shared_ptr<rt::Sprite> SpriteFromTexture(const rt::Texture2D& tex) {
    auto pixels = std::make_shared<rt::PixelTexture>(tex.width(), tex.height());
    const auto colors = tex.GetPixels32();
    auto& out = pixels->mutable_pixels();
    for (size_t i = 0; i < colors.size(); ++i) {
        // Four bytes a pixel in r, g, b, a order, so pixel 2 fills bytes 8 to 11.
        out[i * 4 + 0] = colors[i].r;
        out[i * 4 + 1] = colors[i].g;
        out[i * 4 + 2] = colors[i].b;
        out[i * 4 + 3] = colors[i].a;
    }
    return rt::Sprite::Create(pixels, rt::UIRect{0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())});
}

void MenuPicture::Awake() {
    auto* image = GetComponent<rt::Image>();
    if (!image || image->sprite || picture.empty()) return;
    image->sprite = LoadMenuPicture(picture);
}

void GaugeDigitPictures::Awake() {
    auto* g = gauge.get();
    if (!g) g = GetComponent<GaugeNumber>();
    if (!g || !g->numberImages.empty() || pattern.empty()) return;
    std::vector<std::shared_ptr<rt::Sprite>> digits;
    for (int d = 0; d <= 9; ++d) {
        std::string path = pattern;
        // The 3 is the length of "{0}", and only its first occurrence is replaced: digit 7 turns
        // "Title/DL_{0}.png" into "Title/DL_7.png".
        if (auto at = path.find("{0}"); at != std::string::npos) path.replace(at, 3, std::to_string(d));
        // A missing picture is still pushed, as null, so that the index stays equal to the digit.
        digits.push_back(LoadMenuPicture(path));
    }
    g->numberImages = std::move(digits);
    // Needed because SetNumber draws nothing when the value is unchanged.
    g->Redraw();
}

RT_REGISTER_COMPONENT(MenuPicture);
RT_REGISTER_COMPONENT(GaugeDigitPictures);

}  // namespace sushi
