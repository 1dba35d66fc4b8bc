#pragma once
#include <functional>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Camera.h"

namespace sushi {

// A 3-D knob dragged along an axis between two points; its value runs from 0 to 1 and is
// announced to the listeners on every change.
class MakiSlider : public rt::Behaviour {
public:
    rt::Ref<rt::Camera> targetCamera;   // serialized
    rt::Vec3 knobAxis{1, 0, 0};         // serialized; made unit length when created
    rt::Vec3 minKnobPosition{0, 0, 0};  // serialized: world
    rt::Vec3 maxKnobPosition{1, 0, 0};  // serialized: world
    float initialSliderValue = 0;       // serialized

    static void Describe(rt::Fields<MakiSlider>& f) {
        f.Field("targetCamera", &MakiSlider::targetCamera)
            .Field("knobAxis", &MakiSlider::knobAxis)
            .Field("minKnobPosition", &MakiSlider::minKnobPosition)
            .Field("maxKnobPosition", &MakiSlider::maxKnobPosition)
            .Field("initialSliderValue", &MakiSlider::initialSliderValue);
    }

    using Listener = std::function<void(float)>;

    float SliderValue() const { return _sliderValue; }
    void SetSliderValue(float value);
    // A listener is added once; the returned id removes it.
    int AddSliderValueChangedListener(Listener listener);
    void RemoveSliderValueChangedListener(int id);
    float MovableDistance() const { return _movableDistance; }

    // The value for a knob at `world` (offset included): its projection on the axis from the
    // minimum, over the distance; the current value when the axis has no length.
    float ValueAt(const rt::Vec3& world) const;

protected:
    void Awake() override;
    void Update() override;

private:
    float _sliderValue = -1;
    float _movableDistance = 0;
    bool _dragging = false;
    float _screenDepth = 0;
    rt::Vec3 _offset{0, 0, 0};
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextListener = 1;
};

}  // namespace sushi
