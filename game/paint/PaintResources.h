#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Singleton.h"
#include "game/paint/RenderTextureReference.h"
#include "runtime/render/Material.h"

namespace rt {
class ResourceRequest;
}

namespace sushi {

// What every canvas shares: the three paint-pass materials (loaded once for the run, whichever
// canvas asked first and whether or not it is still there), and the render textures shared by
// material name.
class PaintResources : public Singleton<PaintResources> {
public:
    static constexpr const char* kPaintMainPath = "Marrow.Tintwork.PaintMain";
    static constexpr const char* kPaintNormalPath = "Marrow.Tintwork.PaintNormal";
    static constexpr const char* kPaintHeightPath = "Marrow.Tintwork.PaintHeight";

    // Starts loading the paint materials once; later calls do nothing.
    void LoadPaintMaterials();
    bool isLoadingPaintMaterials() const { return _isLoadingPaintMaterials; }

    rt::Material* paintMaterial() const { return _paintMaterial.get(); }
    rt::Material* paintNormalMaterial() const { return _paintNormalMaterial.get(); }
    rt::Material* paintHeightMaterial() const { return _paintHeightMaterial.get(); }
    // For tests and tools that make the materials themselves.
    void SetPaintMaterials(std::unique_ptr<rt::Material> main, std::unique_ptr<rt::Material> normal,
                           std::unique_ptr<rt::Material> height);

    std::map<std::string, RenderTextureReference>& sharedRenderTextures() { return _shared; }

    ~PaintResources() override;

private:
    bool _isLoadingPaintMaterials = false;
    std::unique_ptr<rt::Material> _paintMaterial, _paintNormalMaterial, _paintHeightMaterial;
    std::vector<std::shared_ptr<rt::ResourceRequest>> _requests;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::map<std::string, RenderTextureReference> _shared;
};

}  // namespace sushi
