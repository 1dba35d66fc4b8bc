#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/paint/MeshOperator.h"
#include "game/paint/PaintBrush.h"
#include "game/paint/PaintKeywords.h"
#include "game/paint/PaintSet.h"
#include "game/paint/RenderTextureReference.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Routine.h"
#include "runtime/render/Texture2D.h"

namespace rt {
class Camera;
class Renderer;
struct RaycastHit;
}  // namespace rt

namespace sushi {

// Makes one mesh object paintable: its painted textures become render textures made from the
// material's own, a point on the mesh becomes texture coordinates (second set), and a brush is
// stamped there by the paint passes. Render textures exist only while the object is in view and
// near the camera (when so configured), and textures of one material name may be shared.
class DynamicCanvas : public rt::Behaviour, public PaintKeywords {
public:
    static constexpr int DEFAULT_TEXTURE_SIZE = 256;
    static constexpr float MAX_PAINTABLE_DISTANCE = 60.0f;
    static constexpr float MAX_PAINTABLE_DISTANCE_SQR = 3600.0f;
    static constexpr const char* CLONE_NAME_SUFFIX = " (Instance)";

    std::vector<PaintSet> paintSet;          // serialized: one per material slot, in order
    bool resetTexureOnInvisible = true;      // serialized
    bool considerDistanceFromCamera = true;  // serialized

    static void Describe(rt::Fields<DynamicCanvas>& f) {
        f.Field("paintSet", &DynamicCanvas::paintSet)
            .Field("resetTexureOnInvisible", &DynamicCanvas::resetTexureOnInvisible)
            .Field("considerDistanceFromCamera", &DynamicCanvas::considerDistanceFromCamera);
    }

    ~DynamicCanvas() override;

    // Called each time the render textures have been (re)created.
    void OnInitializedAfter(std::function<void(DynamicCanvas*)> callback) { _onInitializedAfter.push_back(std::move(callback)); }

    // Each returns whether a paint pass ran; PaintUVDirect is true once a brush was given.
    bool PaintUVDirect(const PaintBrush* brush, const rt::Vec2& uv);
    bool Paint(const PaintBrush* brush, const rt::Vec3& worldPos, rt::Camera* renderCamera = nullptr);
    bool PaintNearestTriangleSurface(const PaintBrush* brush, const rt::Vec3& worldPos, rt::Camera* renderCamera = nullptr);
    bool Paint(const PaintBrush* brush, const rt::RaycastHit& hitInfo);
    void ResetPaint();

    // By material name (without " (Instance)"): the first set whose material has it.
    rt::Texture* GetMainTexture(const std::string& materialName) const;
    rt::Texture* GetNormalTexture(const std::string& materialName) const;
    rt::Texture* GetHeightTexture(const std::string& materialName) const;
    rt::RenderTexture* GetPaintMainTexture(const std::string& materialName) const;
    rt::RenderTexture* GetPaintNormalTexture(const std::string& materialName) const;
    rt::RenderTexture* GetPaintHeightTexture(const std::string& materialName) const;
    void SetPaintMainTexture(const std::string& materialName, rt::RenderTexture* newTexture);
    void SetPaintNormalTexture(const std::string& materialName, rt::RenderTexture* newTexture);
    void SetPaintHeightTexture(const std::string& materialName, rt::RenderTexture* newTexture);

    // Null (an error line) while no mesh was found.
    const MeshOperator* GetMeshOperator() const;
    bool IsPendingOfPaintableByDistace() const { return _isPendingOfPaintableByDistace; }
    void SetPendingOfPaintableByDistace(bool pending);

    // Whether the render textures exist now.
    bool HasRenderTextures() const;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    enum class Kind { Main, Normal, Height };

    bool IsPaintableDistance() const;
    void SetRenderTexture();
    void CreatedTextures();  // the textures were made: tell the listeners
    void ReleaseRenderTextures();
    void ReleaseSharedReferences();
    void DropSharedReference(const std::string& materialName);
    void RestoreInitialTextures();
    rt::RenderTexture* GetSharedRenderTexture(PaintSet& set);
    rt::RenderTexture* MakeCopyOf(rt::Texture* initial);
    void ReleaseOwned(rt::Ref<rt::RenderTexture>& texture);
    bool StampPass(Kind kind, const PaintBrush& brush, const rt::Vec2& uv, rt::RenderTexture& target);
    int StampAll(const PaintBrush& brush, const rt::Vec2& uv);  // the passes that ran
    bool SetPaintTexture(Kind kind, const std::string& materialName, rt::RenderTexture* newTexture);
    PaintSet* FindSet(const std::string& materialName);
    const PaintSet* FindSet(const std::string& materialName) const;
    // The mesh to look points up in: the filter's, else the skinned mesh in its current pose.
    const MeshOperator* CurrentMeshOperator();
    rt::Routine UpdatePending();

    // The renderer drawing this object now: a settling soft slice swaps its skinned renderer for
    // a plain one, so this is looked up again once the first is gone.
    rt::Renderer* CurrentRenderer();
    rt::Ref<rt::Renderer> _renderer;
    std::unique_ptr<MeshOperator> meshOperator;
    bool _skinned = false;
    bool _started = false;
    bool _isPendingOfPaintableByDistace = false;
    rt::RoutineHandle _updatePendingCoroutine;
    std::vector<std::function<void(DynamicCanvas*)>> _onInitializedAfter;
    // What this canvas made, so it alone releases it: paint render textures and blank initials.
    std::vector<std::unique_ptr<rt::RenderTexture>> _owned;
    std::vector<std::unique_ptr<rt::Texture2D>> _blanks;
    // Render textures that were the active target when they were to go: released once not.
    std::vector<std::unique_ptr<rt::RenderTexture>> _pendingRelease;
    // Material names whose shared texture this canvas holds a reference to (once each).
    std::vector<std::string> _sharedHeld;
};

}  // namespace sushi
