/*
 * Converts between system-clock time points and Unix seconds, and derives the current time from a
 * pair of readings taken together, one of the wall clock and one of the steady clock.
 * GetCurrentUnixTime adds the steady seconds passed since that pair, and ResetAnchor, also run by
 * the application's reset hook, makes the next query take a new one.
 */
#include "game/util/TimeUtils.h"

#include "runtime/core/Application.h"
#include "runtime/core/Time.h"

namespace sushi {

namespace {
const bool kResetRegistered = rt::Application::AddResetHook([] { TimeUtils::ResetAnchor(); });

double SteadySeconds() { return rt::Time::unscaledTimeAsDouble(); }
}  // namespace

double TimeUtils::GetUnixTime(DateTime dateTime) {
    return std::chrono::duration<double>(dateTime.time_since_epoch()).count();
}

TimeUtils::DateTime TimeUtils::GetDateTime(double unixTime) {
    return DateTime(std::chrono::round<DateTime::duration>(std::chrono::duration<double>(unixTime)));
}

double TimeUtils::Anchor() {
    (void)kResetRegistered;
    // A new engine starts its clock at 0 again: take a new reading rather than go backwards.
    if (!_anchored || SteadySeconds() < _anchorSteady) {
        _anchorUnix = GetUnixTime(std::chrono::system_clock::now());
        _anchorSteady = SteadySeconds();
        _anchored = true;
    }
    return _anchorUnix;
}

double TimeUtils::GetCurrentUnixTime() {
    // Anchor() has to run first because it may replace _anchorSteady, which is subtracted next.
    // Anchored at 1000 with the steady clock at 5, a steady reading of 8 gives 1003.
    const double anchor = Anchor();
    return anchor + (SteadySeconds() - _anchorSteady);
}

double TimeUtils::GetDeltaUnixTimeFromNow(double unixTime) { return GetCurrentUnixTime() - unixTime; }

void TimeUtils::ResetAnchor() { _anchored = false; }

}  // namespace sushi
