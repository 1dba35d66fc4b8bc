/*
 * Maps a tween's linear progress to eased progress by choosing one of tweeny's curves. EaseValue
 * settles both ends itself and sends only progress strictly between them through Run.
 */
#include "runtime/anim/Ease.h"

#include <tweeny/easing.h>

namespace rt {

namespace {
// A template because tweeny gives each curve its own type. Running from 0 to 1 makes the result a
// plain factor that the caller scales: quadraticIn at 0.5 gives 0.25.
template <typename E>
float Run(const E& e, float t) {
    return e.run(t, 0.0f, 1.0f);
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // tweeny's exponential curves miss their ends by 2^-10; pin both ends for every curve.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using tweeny::easing;
    // Without a default case, compilers can warn when a new Ease has no curve here.
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Run(easing::sinusoidalIn, t);
        case Ease::OutSine: return Run(easing::sinusoidalOut, t);
        case Ease::InOutSine: return Run(easing::sinusoidalInOut, t);
        case Ease::InQuad: return Run(easing::quadraticIn, t);
        case Ease::OutQuad: return Run(easing::quadraticOut, t);
        case Ease::InOutQuad: return Run(easing::quadraticInOut, t);
        case Ease::InCubic: return Run(easing::cubicIn, t);
        case Ease::OutCubic: return Run(easing::cubicOut, t);
        case Ease::InOutCubic: return Run(easing::cubicInOut, t);
        case Ease::InQuint: return Run(easing::quinticIn, t);
        case Ease::OutQuint: return Run(easing::quinticOut, t);
        case Ease::InOutQuint: return Run(easing::quinticInOut, t);
        case Ease::InExpo: return Run(easing::exponentialIn, t);
        case Ease::OutExpo: return Run(easing::exponentialOut, t);
        case Ease::InOutExpo: return Run(easing::exponentialInOut, t);
        case Ease::InBack: return Run(easing::backIn, t);
        case Ease::OutBack: return Run(easing::backOut, t);
        case Ease::InOutBack: return Run(easing::backInOut, t);
        case Ease::InElastic: return Run(easing::elasticIn, t);
        case Ease::OutElastic: return Run(easing::elasticOut, t);
        case Ease::InOutElastic: return Run(easing::elasticInOut, t);
        case Ease::InBounce: return Run(easing::bounceIn, t);
        case Ease::OutBounce: return Run(easing::bounceOut, t);
        case Ease::InOutBounce: return Run(easing::bounceInOut, t);
    }
    // Reached only by a value that is no named Ease, such as one cast from an integer; it then
    // behaves as Linear.
    return t;
}

}  // namespace rt
