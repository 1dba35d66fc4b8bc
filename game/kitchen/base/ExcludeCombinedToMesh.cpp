#include "game/kitchen/base/ExcludeCombinedToMesh.h"

namespace sushi {

RT_REGISTER_COMPONENT(ExcludeCombinedToMesh);

}  // namespace sushi
