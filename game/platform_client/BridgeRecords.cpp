/*
 * Turns the text of a plug-in answer into an APIResult. Parse walks one table of keys and target
 * members, so a new text field needs a member and a row there.
 */
#include "game/platform_client/BridgeRecords.h"

namespace sushi {

std::optional<APIResult> APIResult::Parse(const std::string& json, std::string* reason) {
    auto fail = [&](std::string why) -> std::optional<APIResult> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    // The false argument turns exceptions off: malformed text yields a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    APIResult out;
    const std::pair<const char*, std::string*> fields[] = {
        {"callId", &out.callId}, {"response", &out.response}, {"error", &out.error}, {"detail", &out.detail}};
    for (const auto& [key, target] : fields) {
        auto it = doc.find(key);
        // An explicit null counts as missing and leaves the member empty.
        if (it == doc.end() || it->is_null()) continue;
        if (!it->is_string()) return fail(std::string("field ") + key + " is not a string");
        *target = it->get<std::string>();
    }
    return out;
}

}  // namespace sushi
