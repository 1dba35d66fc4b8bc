#pragma once
#include <string>

#include "game/app/Singleton.h"
#include "runtime/core/Fields.h"

namespace sushi {

// The restaurant's themes: which one is current and which are owned, kept in preference storage.
class ThemeManager : public Singleton<ThemeManager> {
public:
    enum class ThemeType : int {
        Default = 0, Sushi = 1, Freedom = 2, Tropical = 3, Ice = 4, Jungle = 5, Castle = 6,
        Future = 7, Universe = 8, Desert = 9, Horror = 10, None = 9999,
    };
    static const char* ThemeName(ThemeType t);

    // The stored theme; one that names no theme row reads as Default.
    ThemeType CurrentTheme();
    // Stores a new current theme, saves it and announces "EVENT_ON_THEME_CHANGED" (int);
    // the same value again changes nothing.
    void SetCurrentTheme(ThemeType theme);

    bool HasTheme(ThemeType theme) const;
    void Add(ThemeType theme);
    // Buys a theme at its table price: spend and ownership are saved as one step.
    bool Purchase(ThemeType theme);
    // Some theme other than Default is not owned yet and costs no more than the balance.
    bool IsAvailableForPurchase() const;

private:
    ThemeType _currentTheme = ThemeType::None;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::ThemeManager::ThemeType,
              {{"Default", 0}, {"Sushi", 1}, {"Freedom", 2}, {"Tropical", 3}, {"Ice", 4}, {"Jungle", 5},
               {"Castle", 6}, {"Future", 7}, {"Universe", 8}, {"Desert", 9}, {"Horror", 10}, {"None", 9999}});
