// The camera button of the kitchens' UI base: the photo topping's way in.
#include <cmath>

#include "game/app/DeviceUtils.h"
#include "game/kitchen/base/KitchenBaseUIHandler.h"
#include "game/kitchen/base/NativeCamera.h"
#include "runtime/core/ComponentType.h"

namespace sushi {

namespace {
const char* PermissionName(NativeCamera::Permission p) {
    switch (p) {
        case NativeCamera::Permission::Denied: return "Denied";
        case NativeCamera::Permission::Granted: return "Granted";
        case NativeCamera::Permission::ShouldAsk: return "ShouldAsk";
    }
    return "?";
}
}  // namespace

void KitchenBaseUIHandler::Start() {
    UIHandlerBase::Start();
    rt::Button* button = cameraButton.get();
    if (!button) return;
    if (!NativeCamera::DeviceHasCamera()) {
        rt::Destroy(button->gameObject());
        return;
    }
    rt::Ref<KitchenBaseUIHandler> self(this);
    button->onClick.Add([self] {
        if (auto* h = self.get()) h->OnCameraButtonClicked();
    });
}

void KitchenBaseUIHandler::OnCameraButtonClicked() {
    PlayUIButtonSE(false);
    ShowCameraView();
}

void KitchenBaseUIHandler::ShowCameraView() {
    const std::string typeName = rt::ComponentRegistry::NameOf(type());
    if (NativeCamera::IsCameraBusy()) {
        rt::Log::Debug("{0}: camera is busy", typeName);
        return;
    }
    const int maxSize = static_cast<int>(std::floor(DeviceUtils::GetScreenVariantScale() * 1024));
    rt::Ref<KitchenBaseUIHandler> self(this);
    const auto result = NativeCamera::TakePicture(
        [self, typeName](const std::string* path) {
            auto* handler = self.get();
            // The kitchen may have closed while the camera was open: nothing to give it to.
            if (!handler || !handler->isActiveAndEnabled()) {
                rt::Log::Debug("{0}: a picture arrived after the kitchen closed; dropped", typeName);
                return;
            }
            if (!path) return;  // refused or cancelled: the current photo stays
            handler->OnPictureTaken(*path);
        },
        maxSize, true, NativeCamera::PreferredCamera::Front);
    rt::Log::Debug("{0}: Permission result: {1}", typeName, PermissionName(result));
}

}  // namespace sushi
