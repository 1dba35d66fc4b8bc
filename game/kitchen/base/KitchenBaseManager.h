#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Singleton.h"
#include "game/kitchen/base/KitchenHeight.h"
#include "game/data/NetaCounterView.h"
#include "game/util/TextureUtils.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Material.h"
#include "runtime/render/Texture2D.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// What every kitchen keeps across its steps and its visits: the rice and the turntable of the
// current scene, the topping counter, the measured height, and the photo topping. One per
// kitchen (`class GunkanManager : public KitchenBaseManager<GunkanManager>`); it lives for the
// whole run, so plates may keep views on its counter.
template <typename T>
class KitchenBaseManager : public Singleton<T> {
public:
    enum class PositionState : int { WithinPlate = 0, WithinTurntable = 1, OutsideOfTourntable = 2 };

    static inline const std::string COMBINED_NETA_NAME = "CombinedNeta";
    static inline const std::string PhotoNetaTextureDirectoryName = "photoNetaTexture";

    // The rice piece and the turntable of the kitchen scene now open (set by its UI handler).
    rt::Transform* Syari() const { return _syari.get(); }
    void SetSyari(rt::Transform* syari) { _syari = syari; }
    rt::Transform* Turntable() const { return _turntable.get(); }
    void SetTurntable(rt::Transform* turntable) { _turntable = turntable; }

    // The photo topping's content: the mask cutting the photo (and its icon) to shape, the
    // overlay drawn over it (maki), the icon's outline, the topping template and its material
    // from before the photo went on.
    rt::Ref<rt::Texture> PhotoNetaMask;
    rt::Ref<rt::Texture> PhotoNetaOverlay;
    rt::Ref<rt::Texture> PhotoNetaIconOutline;
    rt::Ref<rt::GameObject> PhotoNetaPrefab;
    rt::Ref<rt::Material> PhotoNetaOriginalMaterial;

    KitchenBaseManager() : _netaCounter(std::make_shared<std::map<int, int>>()) { OnNetaAndCountUpdated(); }

    virtual float GetPlateRadius() const { return 0; }
    virtual float GetTurntableRadius() const { return 0; }

    // The photo topping's operations; the kitchens that offer one override them.
    virtual std::string GetKeyOfPhotoNetaImagePath() const { return {}; }
    // With a path, a new photo; without, the current one. Null while there is none.
    virtual rt::Texture2D* GetPhotoNetaTexture(const std::string* imagePath) {
        (void)imagePath;
        return _photoNetaTexture.get();
    }
    virtual void SetPhotoNetaTexture(const rt::Texture2D* texture, int textureSize) {
        if (!texture) return;
        // Poured pieces and finished plates may still show the old photo: it goes when they do.
        if (_photoNetaTexture) _retiredPhotoNetaTextures.push_back(std::move(_photoNetaTexture));
        _photoNetaTexture = ProcessPhotoNetaTexture(texture, textureSize);
        ReleaseUnusedPhotoNeta();
        _photoNetaIcon.reset();
        UpdatePhotoNetaIcon(_photoNetaTexture.get(), PhotoNetaMask.get(), PhotoNetaIconOutline.get());
        OnPhotoNetaTextureUpdated(_photoNetaTexture.get());
    }
    virtual std::unique_ptr<rt::Texture2D> ProcessPhotoNetaTexture(const rt::Texture2D* photo, int targetTextureSize) {
        (void)photo, (void)targetTextureSize;
        return nullptr;
    }
    virtual void OnPhotoNetaTextureUpdated(rt::Texture2D* texture) { (void)texture; }
    virtual std::shared_ptr<rt::Sprite> GetPhotoNetaIcon() {
        if (!_photoNetaIcon) GetPhotoNetaTexture(nullptr);
        return _photoNetaIcon;
    }

    // The photo's path as the camera gave it, mirrored in preference storage (only recorded:
    // reloading uses the saved file).
    std::string PhotoNetaImagePath();
    void SetPhotoNetaImagePath(const std::string& path);
    bool IsPhotoTaken() { return GetPhotoNetaTexture(nullptr) != nullptr; }
    // The menu icon: the photo masked on clear, the outline over it.
    void UpdatePhotoNetaIcon(const rt::Texture2D* texture, const rt::Texture* iconMask, const rt::Texture* iconOutline);
    // Puts the processed photo on the topping template's material (a copy made from the
    // template's own, which is recorded the first time); the topping sources call it.
    void ApplyPhotoNetaToPrefab();
    // Puts the template's own material back and releases the copy.
    void RestorePhotoNetaMaterial();
    // The saved photo under "photoNetaTexture" in the data directory (through a temporary file).
    bool SavePhotoNetaTexture(const rt::Texture2D* texture, const std::string& fileName);
    std::unique_ptr<rt::Texture2D> LoadPhotoNetaTexture(const std::string& fileName);
    // The centred square of the photo that fills the topping; `targetTextureSize` may shrink.
    PixelRect GetPhotoNetaTextureRect(const rt::Texture2D& photo, int& targetTextureSize) const;

    // Height of the finished sushi ----------------------------------------------------------

    void ResetMaxSushiHeight() { _maxSushiHeight = -1; }

    // The tallest of the objects' boxes, each grown from the kitchen's floor around its drawn
    // meshes; measured once a visit (a cache above 0 is returned as it is).
    float GetMaxSushiHeight(const std::vector<rt::GameObject*>& sushiObjects) {
        if (_maxSushiHeight > 0) return _maxSushiHeight;
        const float floorY = KitchenHeight::FloorOf(_turntable.get());
        for (rt::GameObject* go : sushiObjects) {
            float h = KitchenHeight::HeightAbove(go, floorY);
            if (h > _maxSushiHeight) _maxSushiHeight = h;
        }
        return _maxSushiHeight;
    }

    // Where a piece lies ---------------------------------------------------------------------

    // By horizontal distance from the rice: on the plate, on the turntable, or beyond. Without
    // rice (no kitchen open) nothing is on the plate or the turntable.
    PositionState CheckPositionState(const rt::Transform* target) const {
        const rt::Transform* syari = _syari.get();
        if (!syari || !target) return PositionState::OutsideOfTourntable;
        rt::Vec3 a = syari->position(), b = target->position();
        float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
        if (d < GetPlateRadius()) return PositionState::WithinPlate;
        if (d < GetTurntableRadius()) return PositionState::WithinTurntable;
        return PositionState::OutsideOfTourntable;
    }

    // Topping counter ------------------------------------------------------------------------

    void ClearNetaCounter() {
        _netaCounter->clear();
        OnNetaAndCountUpdated();
    }
    int GetNetaCount(int type) const {
        auto it = _netaCounter->find(type);
        return it == _netaCounter->end() ? 0 : it->second;
    }
    // The live view: it shows later changes too.
    NetaCounterView GetAllNetaAndCount() const { return _readOnlyNetaCounter; }
    void OnNetaAndCountUpdated() { _readOnlyNetaCounter = NetaCounterView(_netaCounter); }

    // Mesh combining -------------------------------------------------------------------------

    static bool IncludeCombinedToMeshCondition(const rt::GameObject* object, const rt::Transform* exceptParent);
    template <typename O>
    static bool ContainSameNameObjectInList(const std::vector<O*>& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const O* o) { return o && o->name() == name; });
    }

protected:
    ~KitchenBaseManager() override { RestorePhotoNetaMaterial(); }

    // The shared photo steps of the kitchens that offer a photo topping.
    rt::Texture2D* GetPhotoNetaTextureFrom(const std::string* imagePath, const std::string& fileName);
    std::unique_ptr<rt::Texture2D> ProcessPhotoNeta(const rt::Texture2D* photo, int targetTextureSize,
                                                    const rt::Texture* overlay);
    // The manager's class name, for log lines.
    static std::string TypeName();

    // Attaches a resting piece by where it lies: to the rice, to the turntable (so it turns with
    // it), or not at all. World pose kept. The nigiri and gunkan managers make it public.
    void AddNetaOnSyari(rt::Transform* neta) {
        rt::Transform* syari = _syari.get();
        if (!syari || !neta) return;
        switch (CheckPositionState(neta)) {
            case PositionState::WithinPlate: neta->SetParent(syari, true); break;
            case PositionState::WithinTurntable:
                if (rt::Transform* table = _turntable.get()) neta->SetParent(table, true);
                break;
            case PositionState::OutsideOfTourntable: break;
        }
    }

    // Adds `grains` under `type`; the concrete managers' AnalyzeIngredients call it per marker.
    void AddNetaCount(int type, int grains) { (*_netaCounter)[type] += grains; }

    // Merges the meshes under `root` into objects named "CombinedNeta", pass by pass.
    void CombineNetaMeshesUnder(rt::Transform* root);

    rt::Ref<rt::Transform> _syari;
    rt::Ref<rt::Transform> _turntable;
    float _maxSushiHeight = -1;
    std::shared_ptr<std::map<int, int>> _netaCounter;
    NetaCounterView _readOnlyNetaCounter;
    std::string _photoNetaImagePath;
    std::unique_ptr<rt::Texture2D> _photoNetaTexture;
    std::shared_ptr<rt::Sprite> _photoNetaIcon;
    std::unique_ptr<rt::Material> _photoNetaMaterial;  // the template's copy showing the photo
    // Copies and photos replaced since, kept while some renderer still shows them.
    std::vector<std::unique_ptr<rt::Material>> _retiredPhotoNetaMaterials;
    std::vector<std::unique_ptr<rt::Texture2D>> _retiredPhotoNetaTextures;
    void ReleaseUnusedPhotoNeta();
};

}  // namespace sushi

#include "game/kitchen/base/KitchenBaseManager.inl"
#include "game/kitchen/base/KitchenBaseManagerPhoto.inl"
