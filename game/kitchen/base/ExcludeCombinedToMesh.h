#pragma once
#include "runtime/core/Component.h"

namespace sushi {

// Marks an object that mesh combining leaves alone.
class ExcludeCombinedToMesh : public rt::Component {};

}  // namespace sushi
