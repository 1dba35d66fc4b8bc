#pragma once
#include <optional>

#include "game/app/AutoplayTarget.h"

namespace sushi {

// What the headless player does at the counter between customers: it looks at the album
// after a plate earned an entry, and goes shopping when its coins buy a theme. Through the
// counter's own buttons, as a player would.
class CounterAutoplayErrands {
public:
    // A tap on the album or the theme-shop button when a visit is due and the button can be
    // pressed now; none otherwise.
    std::optional<AutoplayTarget::Tap> Next();

private:
    static int CollectedCount();
    int _collectedAtLastVisit = -1;
};

}  // namespace sushi
