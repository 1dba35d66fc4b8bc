#pragma once
#include <vector>

#include "game/data/ThemeConfig.h"
#include "game/data/ThemeManager.h"
#include "runtime/core/Component.h"

namespace sushi {

// Every theme's configuration, indexed by the theme's value. Content authors it once, as a
// template holding this component, and the scenes that dress themselves refer to that template
// ({"asset": "templates/theme_configs", "component": "ThemeConfigList"}).
class ThemeConfigList : public rt::Component {
public:
    std::vector<ThemeConfig> themeConfigs;  // serialized

    static void Describe(rt::Fields<ThemeConfigList>& f) { f.Field("themeConfigs", &ThemeConfigList::themeConfigs); }

    // The entry for the value; null when the value is negative or past the list (None is).
    const ThemeConfig* GetThemeConfig(ThemeManager::ThemeType themeType) const;
    const ThemeConfig* GetCurrentThemeConfig() const;
};

}  // namespace sushi
