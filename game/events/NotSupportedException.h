#pragma once
#include <stdexcept>
#include <string>

namespace sushi {

// Raised by the event bus for a payload type it has no channel for.
class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& typeName) : std::logic_error(typeName + " is not suported") {}
};

}  // namespace sushi
