#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/data/ThemeManager.h"

namespace sushi {

// What a scene asks of the confirmation dialog, and the answer the dialog writes back. It
// travels in a request's parameter table under "dialogParam" as a shared pointer, so the caller
// reads the answer from the same record; the callback under "Callback" is a DialogCallback.
struct DialogParam {
    enum class DialogType : int { QuitApp = 0, ThemeShop = 1, ReturnToStart = 6, Offline = 7 };
    enum class DialogResultType : int { YesButtonSelected = 0, NoButtonSelected = 1, Canceled = 2 };

    DialogParam() = default;
    explicit DialogParam(DialogType type) : dialogType(type) {}

    DialogType dialogType = DialogType::QuitApp;
    ThemeManager::ThemeType themeId{};
    int price = 0;
    std::string dialogMessage;
    DialogResultType dialogResultType = DialogResultType::Canceled;
};

using DialogCallback = std::function<void(const DialogParam&)>;

}  // namespace sushi
