#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/UIRect.h"

namespace rt {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of an interface tree, drawn over the 3D view. Root canvases are drawn in sorting
// order (ties in the order they were enabled); a nested canvas draws with its parent unless it
// overrides the sorting. Every render mode is drawn as an overlay in screen pixels; the camera
// of a camera-space canvas is kept for the game's own conversions.
class Canvas final : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // serialized
    int sortingOrder = 0;                                    // serialized
    bool overrideSorting = false;                            // serialized
    Ref<Object> worldCamera;                                 // serialized

    static void Describe(Fields<Canvas>& f) {
        f.Field("renderMode", &Canvas::renderMode)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("overrideSorting", &Canvas::overrideSorting)
            .Field("worldCamera", &Canvas::worldCamera);
    }

    // Screen pixels per canvas unit (set by a CanvasScaler when there is one).
    float scaleFactor() const;
    void set_scaleFactor(float s);
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas's size in canvas units (the screen divided by the scale factor).
    Vec2 canvasSize() const;
    UIRect pixelRect() const;

    // The screen the interface is laid out for, in pixels. The window driver and the device
    // facts set it; 1280 × 720 until then.
    static Vec2 screenSize();
    static void SetScreenSize(int width, int height);

    // Lays out every canvas now (scalers, layout groups, rect positions); the engine does it
    // before input reaches the interface and before drawing.
    static void ForceUpdateCanvases();

    // Places a root canvas over the screen.
    void PlaceOnScreen();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _scaleFactor = 1;
};

}  // namespace rt
RT_ENUM_NAMES(rt::RenderMode, {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
