/*
 * Translates failure codes to their enumerator names and back by scanning one table, so the two
 * directions cannot disagree.
 */
#include "game/platform_client/TavrelErrorUtil.h"

#include <array>
#include <utility>

namespace sushi {
namespace {

// A count larger than the rows would leave a null text that ToError then compares with.
constexpr std::array<std::pair<TavrelError, const char*>, 7> kNames{{
    {TavrelError::ILLEGAL_STATEMENT_ERROR, "ILLEGAL_STATEMENT_ERROR"},
    {TavrelError::ILLEGAL_ARGUMENT_ERROR, "ILLEGAL_ARGUMENT_ERROR"},
    {TavrelError::NETWORK_ERROR, "NETWORK_ERROR"},
    {TavrelError::INTERNAL_SERVER_ERROR, "INTERNAL_SERVER_ERROR"},
    {TavrelError::USER_NOT_CREATED_ERROR, "USER_NOT_CREATED_ERROR"},
    {TavrelError::CANNOT_ACCESS_GOOGLE_ACCOUNT_ERROR, "CANNOT_ACCESS_GOOGLE_ACCOUNT_ERROR"},
    {TavrelError::UNEXPECTED_CLIENT_ERROR, "UNEXPECTED_CLIENT_ERROR"},
}};

}  // namespace

// The match is exact, so "network_error" gives nullopt.
std::optional<TavrelError> TavrelErrorUtil::ToError(std::string_view name) {
    for (const auto& [code, text] : kNames)
        if (name == text) return code;
    return std::nullopt;
}

// A number cast from outside the enumeration, such as 9, matches no row and takes the fallback
// name.
const char* TavrelErrorUtil::ToName(TavrelError error) {
    for (const auto& [code, text] : kNames)
        if (code == error) return text;
    return "UNEXPECTED_CLIENT_ERROR";
}

}  // namespace sushi
