/*
 * Shows one theme's button as owned, affordable or too dear, and carries a click through to a
 * changed theme. Start loads the theme's row and RefreshDisplay draws it; OnClick applies an owned
 * theme or pushes the confirm dialog, whose answer comes back to OnDialogClosed. After a Yes the
 * theme is bought if needed and made current, and the shop closes, at once or when the scene
 * change event reports that the dialog has gone.
 */
#include "game/menus/ThemeShopPanel.h"

#include "game/data/CoinManager.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "game/flow/TransitionParam.h"
#include "game/menus/MenuPicture.h"
#include "game/menus/ThemeShopUIHandler.h"
#include "runtime/core/Log.h"
#include "runtime/platform/Analytics.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace sushi {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;

namespace {
rt::Text* PriceText(rt::GameObject* button) {
    // A missing button or a missing "Price" child both give null, so callers must test the result.
    if (!button) return nullptr;
    rt::Transform* price = button->transform()->Find("Price");
    return price ? price->GetComponent<rt::Text>() : nullptr;
}
}  // namespace

void ThemeShopPanel::Awake() {
    // A picture that is already set wins; the name is used just to fill an empty one.
    if (!btnChecked && !btnCheckedPicture.empty()) btnChecked = LoadMenuPicture(btnCheckedPicture);
}

void ThemeShopPanel::OnEnable() {
    EventManager::Instance()->StartListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this,
                                                   &ThemeShopPanel::OnCurrentSceneChanged);
}

void ThemeShopPanel::OnDisable() {
    EventManager::Instance()->StopListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this,
                                                  &ThemeShopPanel::OnCurrentSceneChanged);
}

void ThemeShopPanel::Start() {
    UIHandlerBase::Start();
    rt::Ref<ThemeShopPanel> self(this);
    if (auto* b = button ? button->GetComponent<rt::Button>() : nullptr)
        _clickListener = b->onClick.Add([self] {
            if (auto* p = self.get()) p->OnClick();
        });
    // The row is copied, so the price shown, the price sent to the dialog and the one tested in
    // IsBuyable are the same.
    if (const ThemeData* row = ScriptableAssetManager::Instance()->Theme().FindById(static_cast<int>(themeId)))
        theme = *row;
    else
        rt::Log::Error("ThemeShopPanel: no theme row for {}", static_cast<int>(themeId));
    RefreshDisplay();
}

void ThemeShopPanel::RefreshDisplay() {
    auto* themes = ThemeManager::Instance();
    rt::GameObject* go = button.get();
    if (!go) return;
    rt::Text* price = PriceText(go);
    auto* b = go->GetComponent<rt::Button>();
    // The current theme counts as owned even if HasTheme does not list it.
    const bool owned = themes->CurrentTheme() == themeId || themes->HasTheme(themeId);
    if (rt::Transform* coin = go->transform()->Find("Coin")) coin->gameObject()->SetActive(!owned);
    if (owned) {
        if (price) price->SetText("");
        // Without a checked picture the button keeps the image it has; the empty price and hidden
        // coin still mark it as owned.
        if (auto* image = go->GetComponent<rt::Image>(); image && btnChecked) image->sprite = btnChecked;
        if (b) b->set_interactable(true);
        return;
    }
    const bool affordable = IsBuyable();
    if (price) {
        price->SetText(CoinManager::PriceFormat(theme.price));
        if (!affordable && b) price->color = b->disabledColor;
    }
    if (b) b->set_interactable(affordable);
}

// Ownership is not looked at here, so callers must test that themselves. The id must match as
// well, so that the price of some other row does not count.
bool ThemeShopPanel::IsBuyable() const {
    // A balance equal to the price buys.
    return theme.id == static_cast<int>(themeId) && CoinManager::Instance()->Get() >= theme.price;
}

void ThemeShopPanel::OnClick() {
    PlayUIButtonSE(true);
    auto* themes = ThemeManager::Instance();
    if (themes->HasTheme(themeId)) {
        themes->SetCurrentTheme(themeId);
        CloseShop();
        return;
    }
    auto param = std::make_shared<DialogParam>(DialogParam::DialogType::ThemeShop);
    param->themeId = themeId;
    param->price = theme.price;
    rt::Ref<ThemeShopPanel> self(this);
    // Holds a Ref instead of this, because the panel may be gone by the time the dialog is
    // answered.
    DialogCallback callback = [self](const DialogParam& answer) {
        if (auto* p = self.get()) p->OnDialogClosed(answer);
    };
    StateManager::Instance()->Request(
        API::PushScene, this, TransitionParam{{"SceneType", ST::ConfirmDialog}, {"dialogParam", param}, {"Callback", callback}});
}

void ThemeShopPanel::OnDialogClosed(const DialogParam& param) {
    rt::Log::Debug("OnDialogClosed start");
    // The answer must be a Yes to a theme question about this very theme; a No or anything else
    // leaves the shop open and unchanged.
    if (param.dialogType != DialogParam::DialogType::ThemeShop || param.themeId != themeId ||
        param.dialogResultType != DialogParam::DialogResultType::YesButtonSelected)
        return;
    auto* themes = ThemeManager::Instance();
    if (!themes->HasTheme(themeId)) {
        // The balance is checked again at the moment of buying: spend, ownership and their save
        // are one step, and a refusal leaves the shop as a No would.
        themes->Purchase(themeId);
        // Ownership after the call tells whether the purchase went through. With a price of 500
        // and a balance of 300 the theme is still missing, so the display is redrawn and the
        // current theme stays.
        if (!themes->HasTheme(themeId)) {
            rt::Log::Warning("ThemeShopPanel: {} costs {}, more than the balance of {}; nothing was bought",
                             ThemeManager::ThemeName(themeId), theme.price, CoinManager::Instance()->Get());
            RefreshDisplay();
            return;
        }
        rt::Analytics::CustomEvent("OnThemePurchased", {{"themeId", static_cast<int>(themeId)}});
    }
    themes->SetCurrentTheme(themeId);
    rt::Analytics::CustomEvent("OnThemeChanged", {{"themeId", static_cast<int>(themeId)}});
    // ThemeShopUIHandler::CloseScene refuses while the dialog is still the current scene, so in
    // that case the closing is left to OnCurrentSceneChanged.
    if (StateManager::Instance()->GetCurrentScene() == ST::ThemeShopScene)
        CloseShop();
    else
        _closeWhenBack = true;
}

void ThemeShopPanel::OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p) {
    if (!_closeWhenBack || p.OldScene != ST::ConfirmDialog || p.NewCurrentScene != ST::ThemeShopScene) return;
    // Cleared before closing, so one purchase closes the shop once.
    _closeWhenBack = false;
    CloseShop();
}

void ThemeShopPanel::CloseShop() {
    // The handler is preferred because it also fades the music and blocks a second close; the
    // plain pop serves a panel without one above it.
    if (auto* shop = GetComponentInParent<ThemeShopUIHandler>())
        shop->CloseScene();
    else
        StateManager::Instance()->Request(API::PopScene, this);
}

void ThemeShopPanel::OnDestroy() {
    // The listener id is still -1 if Start found no button to listen to.
    if (auto* b = button ? button->GetComponent<rt::Button>() : nullptr; b && _clickListener >= 0)
        b->onClick.Remove(_clickListener);
    // The image and btnChecked share the sprite, so both must let go before it can be freed.
    if (auto* image = button ? button->GetComponent<rt::Image>() : nullptr) image->sprite.reset();
    btnChecked.reset();
}

RT_REGISTER_COMPONENT(ThemeShopPanel);

}  // namespace sushi
