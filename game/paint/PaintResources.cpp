#include "game/paint/PaintResources.h"

#include "runtime/core/Log.h"
#include "runtime/scenefile/Resources.h"

namespace sushi {

PaintResources::~PaintResources() { *_alive = false; }

void PaintResources::LoadPaintMaterials() {
    if (_isLoadingPaintMaterials) return;
    _isLoadingPaintMaterials = true;
    struct Slot {
        const char* path;
        std::unique_ptr<rt::Material> PaintResources::*material;
    };
    const Slot slots[] = {{kPaintMainPath, &PaintResources::_paintMaterial},
                          {kPaintNormalPath, &PaintResources::_paintNormalMaterial},
                          {kPaintHeightPath, &PaintResources::_paintHeightMaterial}};
    for (const Slot& s : slots) {
        if (this->*s.material) continue;
        auto request = rt::Resources::LoadAsync<rt::Material>(s.path);
        std::weak_ptr<bool> alive = _alive;
        auto member = s.material;
        const std::string path = s.path;
        request->OnCompleted([this, alive, member, path](rt::ResourceRequest& r) {
            if (alive.expired()) return;
            auto* loaded = r.As<rt::Material>();
            if (!loaded) {
                rt::Log::Error("PaintResources: the paint material {} is missing; nothing can be painted with it", path);
                return;
            }
            if (!(this->*member)) this->*member = std::make_unique<rt::Material>(*loaded);
        });
        _requests.push_back(std::move(request));
    }
}

void PaintResources::SetPaintMaterials(std::unique_ptr<rt::Material> main, std::unique_ptr<rt::Material> normal,
                                       std::unique_ptr<rt::Material> height) {
    _paintMaterial = std::move(main);
    _paintNormalMaterial = std::move(normal);
    _paintHeightMaterial = std::move(height);
    _isLoadingPaintMaterials = true;
}

}  // namespace sushi
