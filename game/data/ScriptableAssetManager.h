#pragma once
#include "game/app/Singleton.h"

namespace sushi {

// Holds the master data tables that ship inside the app.
class ScriptableAssetManager : public Singleton<ScriptableAssetManager> {
public:
    ScriptableAssetManager() { set_name("ScriptableAssetManager"); }

    // Loads the five built-in tables ("Character", "Neta", "Collection", "Pack", "Theme").
    void InitLoad();
    bool loaded() const { return _loaded; }

private:
    bool _loaded = false;
};

}  // namespace sushi
