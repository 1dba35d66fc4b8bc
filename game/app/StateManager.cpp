/*
 * Gives the service object its name on construction.
 */
#include "game/app/StateManager.h"

namespace sushi {

StateManager::StateManager() { set_name("StateManager"); }

}  // namespace sushi
