#pragma once
#include <memory>

#include "game/platform_client/HttpTransport.h"

namespace sushi {

// The transport on the runtime's web requests (polled once a frame on the main thread).
class WebRequestTransport : public HttpTransport {
public:
    void Send(HttpCall call, std::function<void(HttpAnswer)> done) override;
};

}  // namespace sushi
