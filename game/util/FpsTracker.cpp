/*
 * Averages the frame rate over short windows of unscaled time, so slow motion does not distort it.
 */
#include "game/util/FpsTracker.h"

#include "runtime/core/Time.h"

namespace sushi {

void FpsTracker::Update() {
    ++_frames;
    _elapsed += rt::Time::unscaledDeltaTime();
    const float window = updateRate > 0 ? 1.0f / updateRate : 1.0f;
    if (_elapsed >= window) {
        // Divides by the time really spent, which overshoots the window: 16 frames in 0.26 s give
        // 61.5.
        _fps = static_cast<float>(_frames) / _elapsed;
        _frames = 0;
        _elapsed = 0;
    }
}

RT_REGISTER_COMPONENT(FpsTracker);

}  // namespace sushi
