#pragma once
#include <cstdint>

namespace sushi {

// Fixed names of the platform service's direct back end.
struct TavrelConf {
    static constexpr const char* URL_SCHEME = "https";
    static constexpr const char* VERSION = "1.2.0";

    struct PrefKey {
        static constexpr const char* SEUID = "tavrel-seuid";
        static constexpr const char* UUID = "tavrel-uuid";
    };
    struct Http {
        static constexpr const char* HEADER_NAME_TAVREL_USER_AGENT = "x-tavrel-user-agent";
    };
    // Paths relative to the host.
    struct EndPoint {
        static constexpr const char* USER_ADD = "users/add/2";
        static constexpr const char* GEN_UUID = "gen/uuid";
        static constexpr const char* ACCESS_LOG = "log/access";
        static constexpr const char* PLAY_LOG = "log/play";
    };

    // Defaults of what the settings may change.
    static constexpr const char* DEFAULT_PRODUCTION_HOST = "api.tavrel.example";
    static constexpr const char* DEFAULT_DEV_HOST = "dev-api.tavrel.example";
    static constexpr const char* DEFAULT_PLUGIN_CLASS = "com.tavrel.plugin.TavrelPlugin";
    static constexpr const char* DEFAULT_USER_AGENT_LABEL = "native";
    static constexpr const char* DEFAULT_APP_VERSION = "1.0.0";
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;
    // The service answers with small JSON documents.
    static constexpr uint64_t DEFAULT_MAX_RESPONSE_BYTES = 1u << 20;
};

}  // namespace sushi
