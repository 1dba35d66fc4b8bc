/*
 * Plain data for one log entry, with defaults of zero, false and empty text, and its JSON
 * conversion.
 */
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace sushi {

// One play-log entry of the platform service.
struct PlayLogParam {
    int musicId = 0;
    int bookId = 0;
    int contentId = 0;
    int actionId = 0;
    bool isStart = false;
    bool isSample = false;
    int type = 0;
    int extraVal01 = 0;
    int extraVal02 = 0;
    int extraVal03 = 0;
    int extraVal04 = 0;
    int extraVal05 = 0;
    std::string extraStr;
};

// Member names double as JSON keys, so renaming one changes the format. Reading throws when a key
// is missing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlayLogParam, musicId, bookId, contentId, actionId, isStart, isSample, type,
                                   extraVal01, extraVal02, extraVal03, extraVal04, extraVal05, extraStr)

}  // namespace sushi
