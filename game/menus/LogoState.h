#pragma once

namespace sushi {

// Where the start screen is between the first download and the start button.
enum class LogoState : int {
    Default = 0,
    InitialDownloading = 1,
    InitialDownloadingSuccess = 2,
    InitialDownloadingFailure = 3,
    ShowingLogo = 4,
    LogoShown = 5,
    HidingLogo = 6,
    LogoHidden = 7,
};

}  // namespace sushi

#include "runtime/core/Fields.h"
RT_ENUM_NAMES(sushi::LogoState, {{"Default", 0},
                                 {"InitialDownloading", 1},
                                 {"InitialDownloadingSuccess", 2},
                                 {"InitialDownloadingFailure", 3},
                                 {"ShowingLogo", 4},
                                 {"LogoShown", 5},
                                 {"HidingLogo", 6},
                                 {"LogoHidden", 7}});
