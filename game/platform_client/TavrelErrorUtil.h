#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/platform_client/TavrelError.h"

namespace sushi {

// Error codes by their enumerator names, as the native plug-in sends them.
class TavrelErrorUtil {
public:
    // The code named `name`; none for a name outside the enumeration.
    static std::optional<TavrelError> ToError(std::string_view name);
    static const char* ToName(TavrelError error);
};

}  // namespace sushi
