#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Behaviour.h"
#include "runtime/scenefile/Resources.h"
#include "runtime/ui/SpriteAtlas.h"

namespace sushi {

// Loads one sprite atlas of the built-in resources on a later frame and hands it over (none when
// there is no such atlas). A load that completes after this component went calls nobody.
class AtlasLoader : public rt::Behaviour {
public:
    using Loaded = std::function<void(rt::SpriteAtlas*)>;

    void StartLoading(const std::string& path, Loaded onLoaded);
    rt::SpriteAtlas* loadedSpriteAtlas() const { return _loadedSpriteAtlas; }

private:
    void OnLoaded(rt::ResourceRequest& request);

    std::shared_ptr<rt::ResourceRequest> _request;
    Loaded _onLoaded;
    rt::SpriteAtlas* _loadedSpriteAtlas = nullptr;
};

}  // namespace sushi
