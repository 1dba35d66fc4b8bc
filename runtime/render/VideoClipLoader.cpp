// Video clip files ("Movies/splash.hd.json") load as frame sequences.
#include <nlohmann/json.hpp>

#include "runtime/core/Log.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"
#include "runtime/render/VideoClip.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/AssetSource.h"

namespace rt {
namespace {

constexpr int kMaxFrames = 4096;

// Checks the description before reading the picture, then cuts the picture into one sprite per
// frame. Any failure gives null with a single warning, never a clip with some frames missing.
std::unique_ptr<Object> LoadClip(const AssetLoadRequest& req) {
    // Parsing without exceptions turns broken JSON into a value that is not an object, which the
    // first check rejects.
    auto doc = nlohmann::json::parse(req.bytes, nullptr, false);
    auto fail = [&](const std::string& why) -> std::unique_ptr<Object> {
        Log::Warning("VideoClip {}: {}", req.path, why);
        return nullptr;
    };
    if (!doc.is_object() || !doc.contains("frameRate") || !doc["frameRate"].is_number() ||
        !doc.contains("frameCount") || !doc["frameCount"].is_number_integer() || !doc.contains("frames") ||
        !doc["frames"].is_string())
        return fail("expected {\"frameRate\": number, \"frameCount\": int, \"frames\": \"picture path\"}");
    const float rate = doc["frameRate"].get<float>();
    const int count = doc["frameCount"].get<int>();
    const std::string picture = doc["frames"].get<std::string>();
    const int columns = doc.contains("columns") && doc["columns"].is_number_integer() ? doc["columns"].get<int>() : 1;
    // Must come before the row count, which divides by columns. It also means a frameCount of 0 is
    // refused here, since columns is at least 1.
    if (columns < 1 || columns > count) return fail("columns must lie in [1, frameCount]");
    // Rounds up so that a part-filled last row counts: 10 frames in 4 columns give 13 / 4 = 3
    // rows, the last holding two frames.
    const int rows = (count + columns - 1) / columns;
    // Written as a negated range so that a value that is not a number would fail as well.
    if (!(rate > 0 && rate <= 240)) return fail("frameRate must lie in (0, 240]");
    if (count < 1 || count > kMaxFrames) return fail("frameCount must lie in [1, 4096]");
    if (!AssetDatabase::IsSafePath(picture)) return fail("'" + picture + "' is not a plain content path");
    auto bytes = req.source.Read(picture);
    if (!bytes) return fail("its picture '" + picture + "' is missing");

    Texture2D tex(1, 1);
    if (!ImageConversion::LoadImage(tex, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())))
        return fail("its picture '" + picture + "' is not a usable PNG file");
    // Without this check the integer divisions below would drop leftover pixels and the frames
    // would drift from their places. A last row that is not full must still be present in the
    // picture at full height.
    if (tex.height() % rows != 0 || tex.width() % columns != 0)
        return fail("the picture does not split into frames of one size");
    const int w = tex.width() / columns, h = tex.height() / rows;

    auto pixels = std::make_shared<PixelTexture>(tex.width(), tex.height());
    const auto colors = tex.GetPixels32();
    auto& out = pixels->mutable_pixels();
    // The target must hold four bytes per pixel, in r, g, b, a order.
    for (size_t i = 0; i < colors.size(); ++i) {
        out[i * 4 + 0] = colors[i].r;
        out[i * 4 + 1] = colors[i].g;
        out[i * 4 + 2] = colors[i].b;
        out[i * 4 + 3] = colors[i].a;
    }
    auto clip = std::make_unique<VideoClip>();
    clip->set_name(req.path);
    clip->frameRate = rate;
    // Frame 0 is at the top left, in reading order; pixel rows run bottom to top.
    for (int i = 0; i < count; ++i) {
        const int col = i % columns, row = i / columns;
        // The row is flipped because sprite rectangles count from the bottom. With 16 frames in 4
        // columns, frame 5 is column 1, row 1, so its corner is at x = w, y = (4 - 1 - 1) * h =
        // 2h.
        auto sprite = Sprite::Create(pixels, UIRect{static_cast<float>(col * w), static_cast<float>((rows - 1 - row) * h),
                                                    static_cast<float>(w), static_cast<float>(h)});
        if (!sprite) return fail("a frame lies outside the picture");
        clip->frames.push_back(std::move(sprite));
    }
    return clip;
}

// Sprite atlases register for ".json" as well, so the extension alone does not tell the two kinds
// of file apart.
const bool g_registered = AssetDatabase::RegisterLoader<VideoClip>(".json", LoadClip);

}  // namespace
}  // namespace rt
