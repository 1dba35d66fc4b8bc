#pragma once
#include <memory>
#include <vector>

#include "runtime/core/Engine.h"

namespace rt {

class ArchiveRequest;

// Finishes archive reads asked for in earlier frames, once a frame before the update.
class ArchiveRequests : public EngineService {
public:
    void Add(std::shared_ptr<ArchiveRequest> r);
    void Poll();
    size_t pending() const { return _pending.size(); }

private:
    std::vector<std::shared_ptr<ArchiveRequest>> _pending;
};

}  // namespace rt
