#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sushi {

// The arguments the bridge back end hands to the native plug-in, as JSON with the field names as keys.
struct ParamGetRequest {
    std::string path;
};
struct ParamPostRequest {
    std::string path;
    std::string body;
};
struct ParamCreateUser {
    bool autoGenerateUuid = false;
};
struct ParamCreateUserWithUuid {
    std::string uuid;
};
struct ParamPlayMovie {
    std::string fileName;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ParamGetRequest, path)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ParamPostRequest, path, body)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ParamCreateUser, autoGenerateUuid)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ParamCreateUserWithUuid, uuid)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ParamPlayMovie, fileName)

// What the plug-in sends back for one call.
struct APIResult {
    std::string callId;
    std::string response;
    std::string error;
    std::string detail;

    // None (and a reason) for text that is not a JSON object or has a field that is not a string;
    // missing fields read as empty.
    static std::optional<APIResult> Parse(const std::string& json, std::string* reason = nullptr);
};

}  // namespace sushi
