/*
 * Asks one question, hands the answer back and then removes itself. Start reads the transition
 * parameters, shows the matching message and binds the buttons. A tap on the touch detector, a
 * button or the back key then leads to CloseWithResultType, which writes the result, runs the
 * callback and requests the pop. These routes share the closed flag, which lets only the first
 * answer through. Missing or mistyped parameters are logged, and the dialog can still be closed.
 */
#include "game/menus/ConfirmDialog.h"

#include "game/data/CoinManager.h"
#include "game/flow/StateManager.h"
#include "game/flow/TransitionParam.h"
#include "runtime/core/Log.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

void ConfirmDialog::Start() {
    UIHandlerBase::Start();
    // Has to come before the bindings: the offline notice deactivates the no button, and the
    // activeSelf check below then leaves it unbound.
    ReadParam();
    Bind(touchDetector.get(), DialogResultType::Canceled, false);
    if (auto* yes = yesButton.get(); yes && yes->gameObject()->activeSelf())
        Bind(yes, DialogResultType::YesButtonSelected, true);
    if (auto* no = noButton.get(); no && no->gameObject()->activeSelf())
        Bind(no, DialogResultType::NoButtonSelected, true);
}

void ConfirmDialog::ReadParam() {
    const TransitionParam* param = StateManager::Instance()->GetTransitionParam(this);
    if (!param) {
        rt::Log::Debug("{0}: param missing", "ConfirmDialog");
        return;
    }
    // Taken before the description is looked for, so a caller who passes only a callback is still
    // answered.
    if (param->contains("Callback")) {
        if (const auto* cb = ParamValue<DialogCallback>(*param, "Callback")) _callback = *cb;
        else rt::Log::Error("{0}: \"Callback\" is not a dialog callback; the answer goes nowhere", "ConfirmDialog");
    }
    if (!param->contains("dialogParam")) {
        rt::Log::Debug("{0}: param missing", "ConfirmDialog");
        return;
    }
    const auto* dialogParam = ParamValue<std::shared_ptr<DialogParam>>(*param, "dialogParam");
    if (!dialogParam || !*dialogParam) {
        rt::Log::Error("{0}: \"dialogParam\" is not a dialog description", "ConfirmDialog");
        return;
    }
    _param = *dialogParam;
    ShowKind(*_param);
}

void ConfirmDialog::ShowKind(const DialogParam& param) {
    auto activate = [](const rt::Ref<rt::GameObject>& go) {
        if (auto* g = go.get()) g->SetActive(true);
    };
    switch (param.dialogType) {
        case DialogType::QuitApp: activate(EndApp); break;
        case DialogType::ThemeShop: {
            const int balance = CoinManager::Instance()->Get();
            if (auto* t = priceBefore.get()) t->SetText(CoinManager::PriceFormat(balance));
            // Widened before subtracting, so the difference cannot overflow int. It is not
            // clamped: a balance of 100 and a price of 300 give -200.
            if (auto* t = priceAfter.get()) t->SetText(CoinManager::PriceFormat(static_cast<long long>(balance) - param.price));
            activate(Price);
            break;
        }
        case DialogType::ReturnToStart: activate(ReturnToStart); break;
        case DialogType::Offline: {
            activate(Offline);
            // The notice needs a single button, so no goes away and yes moves to x 0 at its old
            // height.
            if (auto* no = noButton.get()) no->gameObject()->SetActive(false);
            if (auto* yes = yesButton.get())
                if (auto* rect = yes->GetComponent<rt::RectTransform>())
                    rect->set_anchoredPosition({0, rect->anchoredPosition().y});
            break;
        }
    }
}

void ConfirmDialog::Bind(rt::Button* button, DialogResultType result, bool withSound) {
    if (!button) return;
    const int id = button->onClick.Add([this, result, withSound] {
        // Checked ahead of the sound, so a late tap is silent too.
        if (_closed) return;
        if (withSound) PlayUIButtonSE(true);
        CloseWithResultType(result);
    });
    _bindings.push_back({button, id});
}

void ConfirmDialog::OnBackKeyDown() { CloseWithResultType(DialogResultType::Canceled); }

void ConfirmDialog::CloseWithResultType(DialogResultType resultType) {
    // A tap and the back key in one frame, or a second tap before the pop lands, answer once.
    if (_closed) return;
    // Set before the callback runs, so an answer given from inside it stops at the check above.
    _closed = true;
    rt::Log::Debug("{0}: CloseWithResultType start", "ConfirmDialog");
    // A caller without a description still learns the real answer, never the zero value (yes).
    DialogParam fallback;
    DialogParam& answer = _param ? *_param : fallback;
    answer.dialogResultType = resultType;
    if (_callback) {
        auto callback = _callback;  // the callback may move the app and end this dialog
        callback(answer);
    }
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::PopScene, this);
}

void ConfirmDialog::OnDestroy() {
    // The click handlers capture this dialog, so they must not stay on a button that outlives it.
    for (auto& b : _bindings)
        if (auto* button = b.button.get()) button->onClick.Remove(b.id);
    _bindings.clear();
}

RT_REGISTER_COMPONENT(ConfirmDialog);

}  // namespace sushi
