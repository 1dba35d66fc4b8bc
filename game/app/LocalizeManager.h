#pragma once
#include "game/app/Singleton.h"

namespace sushi {

// The texts of the game in the device's language.
class LocalizeManager : public Singleton<LocalizeManager> {
public:
    LocalizeManager() { set_name("LocalizeManager"); }
    void LoadFromJson();
    bool loaded() const { return _loaded; }

private:
    bool _loaded = false;
};

}  // namespace sushi
