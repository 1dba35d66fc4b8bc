#pragma once
#include <set>
// The photo topping of KitchenBaseManager<T>; included by its header only.
#include <cmath>
#include <exception>

#include "game/app/DeviceUtils.h"
#include "game/kitchen/base/NativeCamera.h"
#include "game/kitchen/base/PhotoNetaSprite.h"
#include "runtime/core/ComponentType.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/render/Renderer.h"

namespace sushi {

template <typename T>
std::string KitchenBaseManager<T>::TypeName() {
    std::string name = rt::DemangledName(typeid(T));
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <typename T>
std::string KitchenBaseManager<T>::PhotoNetaImagePath() {
    const std::string key = GetKeyOfPhotoNetaImagePath();
    if (_photoNetaImagePath.empty() && !key.empty()) _photoNetaImagePath = rt::PlayerPrefs::GetString(key, "");
    return _photoNetaImagePath;
}

template <typename T>
void KitchenBaseManager<T>::SetPhotoNetaImagePath(const std::string& path) {
    _photoNetaImagePath = path;
    const std::string key = GetKeyOfPhotoNetaImagePath();
    if (key.empty()) return;
    rt::PlayerPrefs::SetString(key, path);
    if (!rt::PlayerPrefs::Save()) rt::Log::Warning("{0}: the photo's path could not be saved", TypeName());
}

template <typename T>
rt::Texture2D* KitchenBaseManager<T>::GetPhotoNetaTextureFrom(const std::string* imagePath,
                                                               const std::string& fileName) {
    rt::Log::Debug("GetPhotoNetaTexture: imagePath={0}", imagePath ? *imagePath : std::string("null"));
    const int maxSize = static_cast<int>(std::floor(DeviceUtils::GetScreenVariantScale() * 1024));
    if (!imagePath) {
        if (_photoNetaTexture) return _photoNetaTexture.get();
        auto saved = LoadPhotoNetaTexture(fileName);
        SetPhotoNetaTexture(saved.get(), maxSize / 2);
        return _photoNetaTexture.get();
    }
    SetPhotoNetaImagePath(*imagePath);
    if (imagePath->empty()) return nullptr;
    std::unique_ptr<rt::Texture2D> image;
    try {
        image = NativeCamera::LoadImageAtPath(*imagePath, maxSize, false, true, false);
    } catch (const std::exception& e) {
        rt::Log::Debug("{0}.GetPhotoNetaTexture: {1}", TypeName(), e.what());
        return nullptr;
    }
    if (!image) {
        rt::Log::Debug("{0}.GetPhotoNetaTexture: Couldn't load texture from: {1}", TypeName(), *imagePath);
        return nullptr;
    }
    // Kept in memory for this run even when the file could not be written; the log says so.
    if (!SavePhotoNetaTexture(image.get(), fileName))
        rt::Log::Warning("{0}: the photo could not be saved; it lasts until the app ends", TypeName());
    SetPhotoNetaTexture(image.get(), maxSize / 2);
    return _photoNetaTexture.get();
}

template <typename T>
PixelRect KitchenBaseManager<T>::GetPhotoNetaTextureRect(const rt::Texture2D& photo, int& size) const {
    const float w = static_cast<float>(photo.width()), h = static_cast<float>(photo.height());
    const float a = DeviceUtils::GetScreenAspectRatio();
    if (a > 0 && w > 0 && h / w > 1 / a) size = static_cast<int>(std::floor((1 / a) * (w / h) * static_cast<float>(size)));
    // The square never reaches past the photo.
    size = std::max(0, std::min({size, photo.width(), photo.height()}));
    const float s = static_cast<float>(size);
    return PixelRect{(w - s) * 0.5f, (h - s) * 0.5f, s, s};
}

template <typename T>
std::unique_ptr<rt::Texture2D> KitchenBaseManager<T>::ProcessPhotoNeta(const rt::Texture2D* photo, int size,
                                                                       const rt::Texture* overlay) {
    if (!photo) return nullptr;
    const PixelRect rect = GetPhotoNetaTextureRect(*photo, size);
    if (size <= 0) return nullptr;
    auto square = TextureUtils::GetResized(photo, size, size, rect);
    if (!square) return nullptr;
    return TextureUtils::GetMaskedTexture(square.get(), PhotoNetaMask.get(), rt::Color{1, 1, 1, 1}, overlay);
}

template <typename T>
void KitchenBaseManager<T>::UpdatePhotoNetaIcon(const rt::Texture2D* texture, const rt::Texture* iconMask,
                                                const rt::Texture* iconOutline) {
    rt::Log::Debug("{0}.UpdatePhotoNetaIcon: _photoNetaIcon={1}, iconMask={2}, iconOutline={3}", TypeName(),
                   _photoNetaIcon != nullptr, iconMask != nullptr, iconOutline != nullptr);
    if (!texture) return;
    auto masked = TextureUtils::GetMaskedTexture(texture, iconMask, rt::Color{0, 0, 0, 0}, iconOutline);
    _photoNetaIcon = masked ? PhotoNetaSprite::FromTexture(*masked) : nullptr;
}

template <typename T>
void KitchenBaseManager<T>::ApplyPhotoNetaToPrefab() {
    rt::GameObject* prefab = PhotoNetaPrefab.get();
    rt::Texture2D* photo = _photoNetaTexture.get();
    if (!prefab || !photo) return;
    auto* renderer = prefab->GetComponentInChildren<rt::Renderer>(true);
    if (!renderer) return;
    if (!PhotoNetaOriginalMaterial) PhotoNetaOriginalMaterial = renderer->sharedMaterial();
    rt::Material* original = PhotoNetaOriginalMaterial.get();
    if (!original) return;
    auto copy = std::make_unique<rt::Material>(*original);
    copy->set_name(original->name() + " (Photo)");
    copy->set_mainTexture(photo);
    renderer->set_sharedMaterial(copy.get());
    if (_photoNetaMaterial) _retiredPhotoNetaMaterials.push_back(std::move(_photoNetaMaterial));
    _photoNetaMaterial = std::move(copy);
    ReleaseUnusedPhotoNeta();
}

template <typename T>
void KitchenBaseManager<T>::ReleaseUnusedPhotoNeta() {
    if (_retiredPhotoNetaMaterials.empty() && _retiredPhotoNetaTextures.empty()) return;
    std::set<const rt::Material*> used;
    for (const rt::Renderer* r : rt::Object::FindAllOfType<rt::Renderer>())
        for (const rt::Material* m : r->sharedMaterials()) used.insert(m);
    std::erase_if(_retiredPhotoNetaMaterials, [&](const std::unique_ptr<rt::Material>& m) { return !used.count(m.get()); });
    std::set<const rt::Texture*> shown;
    for (const auto& m : _retiredPhotoNetaMaterials) shown.insert(m->mainTexture());
    if (_photoNetaMaterial) shown.insert(_photoNetaMaterial->mainTexture());
    std::erase_if(_retiredPhotoNetaTextures, [&](const std::unique_ptr<rt::Texture2D>& t) { return !shown.count(t.get()); });
}

template <typename T>
void KitchenBaseManager<T>::RestorePhotoNetaMaterial() {
    rt::GameObject* prefab = PhotoNetaPrefab.get();
    rt::Material* original = PhotoNetaOriginalMaterial.get();
    if (prefab && original) {
        if (auto* renderer = prefab->GetComponentInChildren<rt::Renderer>(true);
            renderer && renderer->sharedMaterial() != original)
            renderer->set_sharedMaterial(original);
    }
    _photoNetaMaterial.reset();
}

template <typename T>
bool KitchenBaseManager<T>::SavePhotoNetaTexture(const rt::Texture2D* texture, const std::string& fileName) {
    return TextureUtils::SaveTextureAsPNG(texture, PhotoNetaTextureDirectoryName, fileName);
}

template <typename T>
std::unique_ptr<rt::Texture2D> KitchenBaseManager<T>::LoadPhotoNetaTexture(const std::string& fileName) {
    return TextureUtils::LoadTextureFromPNG(PhotoNetaTextureDirectoryName, fileName, false);
}

}  // namespace sushi
