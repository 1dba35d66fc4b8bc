/*
 * Keeps the selected theme and the owned themes in PlayerPrefs, and checks ids against the theme
 * table before it selects or sells one. The selection is read from storage on first use and then
 * served from _currentTheme, while ownership is looked up in storage on each query. Ownership is
 * one integer for each theme, with 1 meaning owned. Selecting does not look at ownership, so a
 * caller that cares asks HasTheme first.
 */
#include "game/data/ThemeManager.h"

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/data/CoinManager.h"
#include "game/data/ScriptableAssetManager.h"
#include "runtime/core/Log.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {
namespace {
// The theme's name is part of the saved key, so changing a string in ThemeName would orphan
// ownership already stored under the old one.
std::string OwnKey(ThemeManager::ThemeType t) { return AppConst::PREFS_PREFIX_KEY_THEME + ThemeManager::ThemeName(t); }
}  // namespace

const char* ThemeManager::ThemeName(ThemeType t) {
    switch (t) {
        case ThemeType::Default: return "Default";
        case ThemeType::Sushi: return "Sushi";
        case ThemeType::Freedom: return "Freedom";
        case ThemeType::Tropical: return "Tropical";
        case ThemeType::Ice: return "Ice";
        case ThemeType::Jungle: return "Jungle";
        case ThemeType::Castle: return "Castle";
        case ThemeType::Future: return "Future";
        case ThemeType::Universe: return "Universe";
        case ThemeType::Desert: return "Desert";
        case ThemeType::Horror: return "Horror";
        case ThemeType::None: return "None";
    }
    return "None";
}

ThemeManager::ThemeType ThemeManager::CurrentTheme() {
    // None in the field means the selection has not been loaded yet.
    if (_currentTheme == ThemeType::None) {
        int stored = rt::PlayerPrefs::GetInt(AppConst::PREFS_CURRENT_THEME, 0);
        if (!ScriptableAssetManager::Instance()->Theme().FindById(stored)) {
            rt::Log::Warning("ThemeManager: the stored theme {} is unknown; using the default", stored);
            // The fallback is held only in memory; the stored id is left as it was.
            stored = static_cast<int>(ThemeType::Default);
        }
        _currentTheme = static_cast<ThemeType>(stored);
    }
    return _currentTheme;
}

void ThemeManager::SetCurrentTheme(ThemeType theme) {
    // Goes through CurrentTheme() so that a first call compares with the stored theme and not with
    // the unloaded None.
    if (theme == CurrentTheme()) return;
    if (!ScriptableAssetManager::Instance()->Theme().FindById(static_cast<int>(theme))) {
        rt::Log::Warning("ThemeManager: refused the unknown theme {}", static_cast<int>(theme));
        return;
    }
    // Set ahead of the event, so a listener that calls CurrentTheme() already gets the new theme.
    _currentTheme = theme;
    EventManager::Instance()->TriggerEvent<int>(AppConst::EVENT_ON_THEME_CHANGED, static_cast<int>(theme));
    rt::PlayerPrefs::SetInt(AppConst::PREFS_CURRENT_THEME, static_cast<int>(theme));
    rt::PlayerPrefs::Save();
}

bool ThemeManager::HasTheme(ThemeType theme) const {
    if (theme == ThemeType::Default) return true;
    return rt::PlayerPrefs::GetInt(OwnKey(theme), 0) == 1;
}

void ThemeManager::Add(ThemeType theme) {
    rt::PlayerPrefs::SetInt(OwnKey(theme), 1);
    rt::PlayerPrefs::Save();
}

bool ThemeManager::Purchase(ThemeType theme) {
    const ThemeData* row = ScriptableAssetManager::Instance()->Theme().FindById(static_cast<int>(theme));
    // An unknown id and an owned theme both give false before any coins are asked for. Default
    // falls under the second case, as HasTheme is true for it without a stored entry.
    if (!row || HasTheme(theme)) return false;
    return CoinManager::Instance()->Purchase(row->price, [&] { rt::PlayerPrefs::SetInt(OwnKey(theme), 1); });
}

bool ThemeManager::IsAvailableForPurchase() const {
    int balance = CoinManager::Instance()->Get();
    for (const auto& row : ScriptableAssetManager::Instance()->Theme().ListTheme()) {
        if (row.id == static_cast<int>(ThemeType::Default)) continue;
        // The shop sells at a price equal to the balance, so that counts as affordable.
        if (!HasTheme(static_cast<ThemeType>(row.id)) && row.price <= balance) return true;
    }
    return false;
}

}  // namespace sushi
