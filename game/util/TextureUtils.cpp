/*
 * Resizes, crops and masks textures on the GPU and moves them to and from PNG files in the data
 * directory. GetResized and GetMaskedTexture both draw into a temporary render target, copy it out
 * through ReadBack and release it; the caller owns the new texture. SaveTextureAsPNG and
 * LoadTextureFromPNG both have PlaceOf check the names and build the path before they touch the
 * disk. The failures they check for come back as null or false.
 */
#include "game/util/TextureUtils.h"

#include <cmath>
#include <filesystem>
#include <span>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/ImagePasses.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"

namespace sushi {
namespace {

// One instance serves every call, so a property set on it stays until it is set again.
rt::Material& MaskMaterial() {
    static auto* m = new rt::Material(rt::ImagePasses::kAlphaMaskShader);
    return *m;
}

rt::Material& AlphaBlendMaterial() {
    static auto* m = new rt::Material(rt::ImagePasses::kAlphaBlendedShader);
    return *m;
}

// Reads all of `rt` into a new texture, leaving the previously active target active.
std::unique_ptr<rt::Texture2D> ReadBack(rt::RenderTexture* rt) {
    rt::RenderTexture* previous = rt::RenderTexture::active();
    // ReadPixels is given no source: it reads the active target, so `rt` has to be active during
    // the copy.
    rt::RenderTexture::set_active(rt);
    auto tex = std::make_unique<rt::Texture2D>(rt->width(), rt->height(), rt::TextureFormat::ARGB32);
    tex->ReadPixels({0, 0, rt->width(), rt->height()}, 0, 0);
    tex->Apply();
    rt::RenderTexture::set_active(previous);
    return tex;
}

// A file name inside one folder of the data directory, checked part by part.
std::optional<std::filesystem::path> PlaceOf(std::string_view directoryName, std::string_view fileName,
                                             const char* who) {
    // The file name must be a single part: a slash would lead into another folder, and "." would
    // name the folder itself. An empty directory name is allowed and means the data directory's
    // root.
    const bool plainFile = !fileName.empty() && fileName.find('/') == std::string_view::npos &&
                           rt::DataDirectory::IsSafeRelative(fileName) && fileName != ".";
    if (!plainFile || (!directoryName.empty() && !rt::DataDirectory::IsSafeRelative(directoryName))) {
        rt::Log::Warning("{}: refused the file name '{}' in '{}'", who, fileName, directoryName);
        return std::nullopt;
    }
    std::string relative = directoryName.empty() ? std::string(fileName)
                                                 : std::string(directoryName) + "/" + std::string(fileName);
    return rt::DataDirectory::Join(relative);
}

}  // namespace

// Gives the part of the texture to sample, as fractions of its size, so that the picture keeps its
// proportions. For a 400x800 texture, the rectangle (0, 0, 200, 400) and a 100x100 target, the
// scale is (0.5, 0.25) and the offset (0, 0.125): 200x200 pixels starting at y = 100, the middle
// of the rectangle. The sizes must be above zero, since they are divided by; GetResized checks
// that first.
TextureUtils::ScaleOffset TextureUtils::ResizeScaleOffset(int W, int H, const PixelRect& r, int dw, int dh) {
    ScaleOffset so;
    const float fW = static_cast<float>(W), fH = static_cast<float>(H), fdw = static_cast<float>(dw),
                fdh = static_cast<float>(dh);
    // The rectangle's shorter side is kept in full and the other follows the target's aspect, so
    // the window can be shorter or longer than the rectangle along that side.
    if (r.width < r.height) {
        so.scale.x = r.width / fW;
        so.scale.y = fdh / (fdw / r.width * fH);
    } else {
        so.scale.x = fdw / (fdh / r.height * fW);
        so.scale.y = r.height / fH;
    }
    // The sampled window is centred on the rectangle's centre (as a fraction of the texture).
    so.offset.x = (1 - so.scale.x) * 0.5f + ((r.x + r.width * 0.5f) - fW * 0.5f) / fW;
    so.offset.y = (1 - so.scale.y) * 0.5f + ((r.y + r.height * 0.5f) - fH * 0.5f) / fH;
    return so;
}

std::unique_ptr<rt::Texture2D> TextureUtils::GetResized(const rt::Texture* texture, int dw, int dh,
                                                        std::optional<PixelRect> sourceRect) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        rt::Log::Warning("GetResized: no texture");
        return nullptr;
    }
    const int W = texture->width(), H = texture->height();
    const PixelRect r = sourceRect.value_or(PixelRect{0, 0, static_cast<float>(W), static_cast<float>(H)});
    rt::Log::Debug("GetResized: texture={}x{}, dest={}x{}, sourceRect=({}, {}, {}, {})", W, H, dw, dh, r.x, r.y,
                   r.width, r.height);
    // Written as !(x > 0) because NaN fails every comparison and would slip through x <= 0.
    if (dw <= 0 || dh <= 0 || !(r.width > 0) || !(r.height > 0) || !std::isfinite(r.x) || !std::isfinite(r.y) ||
        !std::isfinite(r.width) || !std::isfinite(r.height)) {
        rt::Log::Warning("GetResized: nothing to resize ({}x{} from a {}x{} rectangle)", dw, dh, r.width, r.height);
        return nullptr;
    }
    const ScaleOffset so = ResizeScaleOffset(W, H, r, dw, dh);
    rt::Log::Debug("GetResized: scale=({}, {}), offset=({}, {})", so.scale.x, so.scale.y, so.offset.x, so.offset.y);

    rt::RenderTexture* tmp = rt::RenderTexture::GetTemporary(dw, dh, 0, rt::RenderTextureFormat::ARGB32);
    if (!tmp) return nullptr;
    rt::Graphics::Blit(texture, tmp, so.scale, so.offset);
    // The pixels have to be copied out before the release, after which the target may be handed to
    // someone else.
    auto out = ReadBack(tmp);
    rt::RenderTexture::ReleaseTemporary(tmp);
    return out;
}

std::unique_ptr<rt::Texture2D> TextureUtils::GetMaskedTexture(const rt::Texture* texture,
                                                              const rt::Texture* maskTexture,
                                                              const rt::Color& baseColor,
                                                              const rt::Texture* overlayTexture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        rt::Log::Warning("GetMaskedTexture: no texture");
        return nullptr;
    }
    rt::RenderTexture* tmp = rt::RenderTexture::GetTemporary(texture->width(), texture->height(), 0,
                                                             rt::RenderTextureFormat::ARGB32);
    if (!tmp) return nullptr;
    rt::Material& mask = MaskMaterial();
    // The cast is there because SetTexture takes a non-const pointer.
    mask.SetTexture("_Mask", const_cast<rt::Texture*>(maskTexture));
    mask.SetColor("_BaseColor", baseColor);
    rt::Graphics::Blit(texture, tmp, &mask);
    if (overlayTexture) {
        // A second pass over the masked result, so the mask does not cut the overlay.
        rt::Graphics::Blit(overlayTexture, tmp, &AlphaBlendMaterial());
    }
    mask.SetTexture("_Mask", nullptr);  // the shared material holds no texture between calls
    auto out = ReadBack(tmp);
    rt::RenderTexture::ReleaseTemporary(tmp);
    return out;
}

bool TextureUtils::SaveTextureAsPNG(const rt::Texture2D* texture, std::string_view directoryName,
                                    std::string_view fileName) {
    if (!texture) return false;
    rt::Log::Debug("SaveTextureAsPNG: texture.isReadable={}", texture->isReadable());
    auto path = PlaceOf(directoryName, fileName, "SaveTextureAsPNG");
    if (!path) return false;
    rt::Log::Debug("SaveTextureAsPNG: path={}", path->string());
    // The folder is made only once the names have passed, so a refused name leaves no folder
    // behind.
    if (!directoryName.empty() && !rt::DataDirectory::Ensure(directoryName)) return false;
    auto png = rt::ImageConversion::EncodeToPNG(*texture);
    // An empty result means the encoding failed; stopping here keeps an existing file from being
    // replaced with nothing.
    if (png.empty()) {
        rt::Log::Error("SaveTextureAsPNG: texture {} could not be encoded", texture->name());
        return false;
    }
    if (!rt::WriteFileAtomic(*path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        rt::Log::Error("SaveTextureAsPNG: could not write {}", path->string());
        return false;
    }
    return true;
}

std::unique_ptr<rt::Texture2D> TextureUtils::LoadTextureFromPNG(std::string_view directoryName,
                                                                std::string_view fileName, bool markNonReadable) {
    auto path = PlaceOf(directoryName, fileName, "PngToTex2D");
    if (!path) return nullptr;
    std::error_code ec;
    // The error_code form reports a missing file without throwing; that case gets just a debug
    // line, while an oversized or unreadable file gets a warning.
    const auto size = std::filesystem::file_size(*path, ec);
    if (ec) {
        rt::Log::Debug("PngToTex2D: {}: {}", path->string(), ec.message());
        return nullptr;
    }
    if (size > kMaxPngBytes) {
        rt::Log::Warning("PngToTex2D: {} is {} bytes, more than a photo can be; refused", path->string(), size);
        return nullptr;
    }
    // The limit is passed again because the file can change between the size query and the read.
    auto bytes = rt::ReadFile(*path, kMaxPngBytes);
    if (!bytes) {
        rt::Log::Warning("PngToTex2D: {} could not be read", path->string());
        return nullptr;
    }
    // The size comes from the header only after the whole file has been checked.
    auto tex = std::make_unique<rt::Texture2D>(1, 1, rt::TextureFormat::ARGB32);
    // A view into `bytes`, not a copy, so `bytes` has to live until LoadImage is done.
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (!rt::ImageConversion::LoadImage(*tex, data, markNonReadable)) {
        rt::Log::Warning("PngToTex2D: {} is not a usable PNG file", path->string());
        return nullptr;
    }
    tex->set_name(std::string(fileName));
    return tex;
}

}  // namespace sushi
