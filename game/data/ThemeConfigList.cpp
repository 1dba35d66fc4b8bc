/*
 * Looks up a theme's configuration by position, so the authored list must follow the numeric order
 * of ThemeType.
 */
#include "game/data/ThemeConfigList.h"

namespace sushi {

const ThemeConfig* ThemeConfigList::GetThemeConfig(ThemeManager::ThemeType themeType) const {
    const int index = static_cast<int>(themeType);
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= themeConfigs.size()) return nullptr;
    return &themeConfigs[static_cast<size_t>(index)];
}

const ThemeConfig* ThemeConfigList::GetCurrentThemeConfig() const {
    return GetThemeConfig(ThemeManager::Instance()->CurrentTheme());
}

RT_REGISTER_COMPONENT(ThemeConfigList);

}  // namespace sushi
