#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/data/SushiConfig.h"
#include "game/events/EventManager.h"
#include "game/kitchen/base/KitchenBaseManager.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"

namespace sushi {

// The maki kitchen's service: the filling and decoration chosen (kept across visits), the rolled
// rice body of this visit and its size, the slices kept after cutting and where each stands on
// the turntable. It measures nothing by radius (the roll is laid out on its own board); its
// photo topping gets the kitchen's overlay drawn over the masked photo.
class MakiManager : public KitchenBaseManager<MakiManager> {
public:
    using MakiNetaType = SushiConfig::MakiNetaType;
    using MakiDecoType = SushiConfig::MakiDecoType;
    using MakiNetaChangedEvent = rt::Signal<MakiNetaType>;
    using MakiDecoChangedEvent = rt::Signal<MakiDecoType>;

    enum class MakiBaseSize : int { Small = 0, Medium = 1, Large = 2 };
    enum class PartType : int { Top = 0, Middle = 1, Bottom = 2 };
    // One kept slice and whether it was an end of the roll.
    struct SelectedMakiSushi {
        rt::Ref<rt::GameObject> Sushi;
        PartType Part = PartType::Middle;
    };

    static inline const std::string PhotoNetaTextureFileName = "makiPhotoNetaTexture.png";
    // Fewer fillings than this make a small roll; more than kMediumMaxNeta a large one.
    static constexpr int kMediumMinNeta = 4;
    static constexpr int kMediumMaxNeta = 20;

    MakiManager();

    // The rolled rice body of the current visit: the mat animation makes it, cutting splits it.
    // A handle, so a body destroyed with its scene reads as null on the next visit.
    rt::GameObject* MakiBase() const { return _makiBase.get(); }
    void SetMakiBase(rt::GameObject* body) { _makiBase = body; }

    MakiBaseSize CurrentMakiBaseSize() const { return _currentMakiBaseSize; }
    const std::vector<SelectedMakiSushi>& SelectedSushiArray() const { return _selectedSushiArray; }

    // A change is stored and then announced; the same value does nothing.
    MakiNetaType SelectedNetaType() const { return _selectedNetaType; }
    void SetSelectedNetaType(MakiNetaType type);
    MakiDecoType SelectedDecoType() const { return _selectedDecoType; }
    void SetSelectedDecoType(MakiDecoType type);
    MakiNetaChangedEvent& OnSelectedMakiNetaChangedEvent();
    MakiDecoChangedEvent& OnSelectedMakiDecoChangedEvent();

    // Everything of one visit starts afresh (the selections and the photo stay).
    void ResetVisit();

    void SetMakiBaseSizeWithNumberOfNeta(int numberOfNeta);
    static MakiBaseSize SizeForNumberOfNeta(int numberOfNeta);

    // Keeps up to 6 (small), 2 (medium) or 1 (large) slices drawn at random, marks the ends of
    // the roll among them, destroys the rest and empties the list.
    void SelectCutSushi(std::vector<rt::Ref<rt::GameObject>>& cutSushiList);
    // The two end slices of the roll, by where each slice's mesh lies along x from its pivot;
    // either may be null (an empty list gives both null).
    static void DetectPartTypeOfSushi(const std::vector<rt::GameObject*>& list, rt::GameObject*& top,
                                      rt::GameObject*& bottom);
    // The local position on the turntable of the kept slice at `index`.
    rt::Vec3 GetSushiPosition(int index) const;

    // Counts every MakiNeta (1 each) and every MakiDeco (its grains) under the sushi objects.
    void AnalyzeIngredients(const std::vector<rt::GameObject*>& sushiObjects);

    std::string GetKeyOfPhotoNetaImagePath() const override { return AppConst::PREFS_KEY_MAKI_PHOTO_NETA_IMAGE_PATH; }
    rt::Texture2D* GetPhotoNetaTexture(const std::string* imagePath) override {
        return GetPhotoNetaTextureFrom(imagePath, PhotoNetaTextureFileName);
    }
    std::unique_ptr<rt::Texture2D> ProcessPhotoNetaTexture(const rt::Texture2D* photo, int targetTextureSize) override {
        return ProcessPhotoNeta(photo, targetTextureSize, PhotoNetaOverlay.get());
    }
    void OnPhotoNetaTextureUpdated(rt::Texture2D* texture) override {
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_MAKI_PHOTO_NETA_TEXTURE_UPDATED, EventObject(texture));
    }
    void CombineNetaMeshes(rt::Transform* netaContainer) { CombineNetaMeshesUnder(netaContainer); }

private:
    static float MeshOffsetAlongX(const rt::GameObject* slice);

    rt::Ref<rt::GameObject> _makiBase;
    MakiBaseSize _currentMakiBaseSize = MakiBaseSize::Small;
    std::vector<SelectedMakiSushi> _selectedSushiArray;
    MakiNetaType _selectedNetaType = MakiNetaType::Salmon;
    MakiDecoType _selectedDecoType = MakiDecoType::None;
    std::unique_ptr<MakiNetaChangedEvent> _onSelectedMakiNetaChangedEvent;
    std::unique_ptr<MakiDecoChangedEvent> _onSelectedMakiDecoChangedEvent;
    std::vector<rt::Vec3> SUSHI_LAYOUT_M;
    std::map<int, std::vector<rt::Vec3>> SUSHI_LAYOUT_S;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::MakiManager::MakiBaseSize, {{"Small", 0}, {"Medium", 1}, {"Large", 2}});
RT_ENUM_NAMES(sushi::MakiManager::PartType, {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});
