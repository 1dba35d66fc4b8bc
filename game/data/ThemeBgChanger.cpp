/*
 * Puts the current theme's material on the background renderer, once at start and again on theme
 * events received while enabled. Derived classes can prepare in Initialize, which runs before the
 * first theme is applied, and extend OnThemeChangedWithConfig, which is called only when a
 * configuration was found.
 */
#include "game/data/ThemeBgChanger.h"

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

void ThemeBgChanger::Start() {
    Initialize();
    // Must be set before the call below, which would otherwise return without applying anything.
    _started = true;
    OnThemeChanged(static_cast<int>(ThemeManager::Instance()->CurrentTheme()));
}

void ThemeBgChanger::OnEnable() {
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_THEME_CHANGED, this, &ThemeBgChanger::OnThemeChanged);
}

void ThemeBgChanger::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_ON_THEME_CHANGED, this, &ThemeBgChanger::OnThemeChanged);
}

void ThemeBgChanger::OnDestroy() { themeConfigList.reset(); }

void ThemeBgChanger::OnThemeChanged(int themeId) {
    // Before the first frame the start applies whatever is current by then.
    if (!_started) return;
    const ThemeConfigList* list = themeConfigList.get();
    // The configuration comes from the manager's current theme; themeId is used only in the
    // warning. The manager must therefore have switched before the event is raised.
    const ThemeConfig* config = list ? list->GetCurrentThemeConfig() : nullptr;
    if (!config) {
        rt::Log::Warning("{}: theme {} has no configuration{}; the scene keeps its look", gameObject()->name(),
                         themeId, list ? "" : " (no configuration list)");
        return;
    }
    OnThemeChangedWithConfig(*config);
    // Reached only once a configuration was applied, so a failed change keeps the previous value.
    debugThemeType = ThemeManager::Instance()->CurrentTheme();
}

void ThemeBgChanger::OnThemeChangedWithConfig(const ThemeConfig& config) {
    if (auto* renderer = bgRenderer.get()) renderer->set_sharedMaterial(config.themeMaterial.get());
}

RT_REGISTER_COMPONENT(ThemeBgChanger);

}  // namespace sushi
