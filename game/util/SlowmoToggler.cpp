/*
 * Sets the global time scale to 0.25 or to 1, whatever it was before.
 */
#include "game/util/SlowmoToggler.h"

#include "runtime/core/Time.h"

namespace sushi {

void SlowmoToggler::Slowmo(bool enabled) { rt::Time::set_timeScale(enabled ? SLOW_TIME_SCALE : 1.0f); }

RT_REGISTER_COMPONENT(SlowmoToggler);

}  // namespace sushi
