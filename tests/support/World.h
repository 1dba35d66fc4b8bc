#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace rt::testing {

// A headless runtime for one test: a fresh engine, a fresh data directory, a fixed seed and a
// log capture. Everything process-wide (services, options) is reset when it goes.
class World {
public:
    explicit World(uint64_t seed = 12345);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The app's start: the before-scene-load hooks, then build index 0 as the initial scene.
    void Boot();
    // Runs frames of exactly 1/60 s.
    void Step(int frames = 1);
    // Steps until `pred` holds; false when it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 60 * 120);

    Engine& engine() { return *_engine; }
    const std::filesystem::path& dataDir() const { return _dataDir; }
    LogCapture& log() { return *_log; }

    static constexpr double kFrame = 1.0 / 60.0;

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<LogCapture> _log;
    std::unique_ptr<Engine> _engine;
};

}  // namespace rt::testing
