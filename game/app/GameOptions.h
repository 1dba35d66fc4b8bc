#pragma once
#include "runtime/core/Player.h"

namespace sushi {

// Turns the parsed command line into the player's options and the runtime's settings
// (data directory, seed, screen). False, with a log line, on a bad value.
bool ReadGameOptions(rt::PlayerOptions& options);

}  // namespace sushi
