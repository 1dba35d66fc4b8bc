#pragma once
#include "game/data/ThemeConfigList.h"
#include "game/data/ThemeManager.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/render/MeshRenderer.h"

namespace sushi {

// Dresses a scene in the current theme before its first frame, and again whenever the theme
// changes while it is active. This base gives the background surface the theme's material.
class ThemeBgChanger : public rt::Behaviour {
public:
    // The last theme applied, for inspection.
    ThemeManager::ThemeType debugThemeType = ThemeManager::ThemeType::None;  // serialized
    rt::Ref<ThemeConfigList> themeConfigList;                               // serialized
    rt::Ref<rt::MeshRenderer> bgRenderer;                                   // serialized

    static void Describe(rt::Fields<ThemeBgChanger>& f) {
        f.Field("debugThemeType", &ThemeBgChanger::debugThemeType)
            .Field("themeConfigList", &ThemeBgChanger::themeConfigList)
            .Field("bgRenderer", &ThemeBgChanger::bgRenderer);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void Initialize() {}
    virtual void OnThemeChangedWithConfig(const ThemeConfig& config);

private:
    void OnThemeChanged(int themeId);

    bool _started = false;
};

}  // namespace sushi
