#pragma once
#include <memory>
#include <string>

#include "game/data/MasterTables.h"
#include "game/data/ThemeManager.h"
#include "game/flow/DialogParam.h"
#include "game/flow/SceneStateLogic.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// One page of the theme shop: the theme's button, which applies an owned theme or asks to buy
// an unowned one.
class ThemeShopPanel : public UIHandlerBase {
public:
    using ThemeType = ThemeManager::ThemeType;

    rt::Ref<rt::GameObject> button;          // serialized; a button with an image and a child text "Price"
    ThemeType themeId = ThemeType::Default;  // serialized
    std::shared_ptr<rt::Sprite> btnChecked;  // the button of an owned or current theme
    std::string btnCheckedPicture;           // serialized; the built-in picture btnChecked comes from
    ThemeData theme;                         // looked up before the first frame

    static void Describe(rt::Fields<ThemeShopPanel>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("button", &ThemeShopPanel::button)
            .Field("themeId", &ThemeShopPanel::themeId)
            .Field("btnCheckedPicture", &ThemeShopPanel::btnCheckedPicture);
    }

    void OnClick();
    void OnDialogClosed(const DialogParam& param);
    // What the panel shows now: owned (no price), affordable, or too dear.
    void RefreshDisplay();
    bool IsBuyable() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p);
    void CloseShop();

    int _clickListener = -1;
    bool _closeWhenBack = false;  // the shop closes once the dialog has gone
};

}  // namespace sushi
