/*
 * Starts an asynchronous load and passes the atlas to the caller's function once the request
 * completes.
 */
#include "game/content/AtlasLoader.h"

#include "runtime/core/Log.h"
#include "runtime/core/Ref.h"

namespace sushi {

void AtlasLoader::StartLoading(const std::string& path, Loaded onLoaded) {
    _onLoaded = std::move(onLoaded);
    _request = rt::Resources::LoadAsync<rt::SpriteAtlas>(path);
    // A Ref is captured instead of this, so the completion can tell when the component has gone.
    rt::Ref<AtlasLoader> self(this);
    _request->OnCompleted([self](rt::ResourceRequest& r) {
        if (AtlasLoader* loader = self.get()) loader->OnLoaded(r);
    });
}

void AtlasLoader::OnLoaded(rt::ResourceRequest& request) {
    rt::Log::Debug("AtlasLoader: load file={}", request.path());
    _loadedSpriteAtlas = request.As<rt::SpriteAtlas>();
    // Moved out first, so the callback may call StartLoading again without its new function being
    // overwritten.
    if (auto fn = std::move(_onLoaded)) fn(_loadedSpriteAtlas);
}

RT_REGISTER_COMPONENT(AtlasLoader);

}  // namespace sushi
