#pragma once
#include <functional>
#include <string>

namespace sushi {

// What went wrong, as every failure callback of the platform service client reports it.
enum class TavrelError : int {
    ILLEGAL_STATEMENT_ERROR = 0,
    ILLEGAL_ARGUMENT_ERROR = 1,
    NETWORK_ERROR = 2,
    INTERNAL_SERVER_ERROR = 3,
    USER_NOT_CREATED_ERROR = 4,
    CANNOT_ACCESS_GOOGLE_ACCOUNT_ERROR = 5,
    UNEXPECTED_CLIENT_ERROR = 6,
};

// The service's answer (JSON text).
using OnSuccess = std::function<void(const std::string& json)>;
// A failure code and a detail text.
using OnError = std::function<void(TavrelError error, const std::string& detail)>;

}  // namespace sushi
