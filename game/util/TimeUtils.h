#pragma once
#include <chrono>

namespace sushi {

// Unix time stamps. "Now" is the wall clock read once per run and carried forward by the game's
// steady clock, so a difference of two stamps is a true duration (press lengths) even when the
// device's clock is set or jumps; headless it follows the frames and tests are deterministic.
class TimeUtils {
public:
    TimeUtils() = delete;

    using DateTime = std::chrono::system_clock::time_point;

    // Seconds from 1970-01-01 00:00:00 UTC.
    static double GetUnixTime(DateTime dateTime);
    static DateTime GetDateTime(double unixTime);
    static double GetCurrentUnixTime();
    // Now minus `unixTime`, in seconds.
    static double GetDeltaUnixTimeFromNow(double unixTime);

    // Takes a new reading of the wall clock for the start of the steady count (tests).
    static void ResetAnchor();

private:
    static double Anchor();
    static inline bool _anchored = false;
    static inline double _anchorUnix = 0;    // the wall clock at the anchor
    static inline double _anchorSteady = 0;  // the steady clock at the anchor
};

}  // namespace sushi
