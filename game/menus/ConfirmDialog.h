#pragma once
#include <memory>
#include <string>

#include "game/flow/DialogParam.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace sushi {

// The yes/no question pushed over a scene: quit the app, buy a theme, return to the start
// screen, or the offline notice. The answer goes into the caller's DialogParam and to its
// callback, then the dialog pops itself.
class ConfirmDialog : public UIHandlerBase {
public:
    using DialogType = DialogParam::DialogType;
    using DialogResultType = DialogParam::DialogResultType;

    rt::Ref<rt::Image> messageImage;     // serialized
    rt::Ref<rt::Button> touchDetector;   // serialized; full screen, behind the dialog
    rt::Ref<rt::Button> yesButton;       // serialized
    rt::Ref<rt::Button> noButton;        // serialized
    rt::Ref<rt::Text> priceBefore;       // serialized
    rt::Ref<rt::Text> priceAfter;        // serialized
    rt::Ref<rt::GameObject> Price;          // serialized; the message of each kind
    rt::Ref<rt::GameObject> ReturnToStart;  // serialized
    rt::Ref<rt::GameObject> EndApp;         // serialized
    rt::Ref<rt::GameObject> Offline;        // serialized

    static inline const std::string EVENT_ON_DIALOG_CLOSED = "OnDialogClosed";
    static inline const std::string EVENT_PARAM_KEY_DIALOG_TYPE = "dialogType";
    static inline const std::string EVENT_PARAM_KEY_RESULT = "result";

    static void Describe(rt::Fields<ConfirmDialog>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("messageImage", &ConfirmDialog::messageImage)
            .Field("touchDetector", &ConfirmDialog::touchDetector)
            .Field("yesButton", &ConfirmDialog::yesButton)
            .Field("noButton", &ConfirmDialog::noButton)
            .Field("priceBefore", &ConfirmDialog::priceBefore)
            .Field("priceAfter", &ConfirmDialog::priceAfter)
            .Field("Price", &ConfirmDialog::Price)
            .Field("ReturnToStart", &ConfirmDialog::ReturnToStart)
            .Field("EndApp", &ConfirmDialog::EndApp)
            .Field("Offline", &ConfirmDialog::Offline);
    }

    // Answers once: the result goes into the DialogParam (a fresh one when the caller gave
    // none) and to the callback, then the dialog pops. Later answers are ignored.
    void CloseWithResultType(DialogResultType resultType);
    bool isClosed() const { return _closed; }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnBackKeyDown() override;

private:
    void ReadParam();
    void ShowKind(const DialogParam& param);
    void Bind(rt::Button* button, DialogResultType result, bool withSound);

    std::shared_ptr<DialogParam> _param;
    DialogCallback _callback;
    bool _closed = false;
    struct Binding {
        rt::Ref<rt::Button> button;
        int id;
    };
    std::vector<Binding> _bindings;
};

}  // namespace sushi
