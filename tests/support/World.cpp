/*
 * Sets up the runtime around one engine and resets it afterwards. The data directory points at a
 * new temporary folder before the engine is created, and the engine is shut down before that
 * folder is removed. Boot loads the first scene; Step and RunUntil then advance by fixed frames.
 */
#include "tests/support/World.h"

#include <stdlib.h>

#include "runtime/core/Application.h"
#include "runtime/core/Random.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/scene/SceneManager.h"

namespace rt::testing {

World::World(uint64_t seed) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sushi-test-XXXXXX").string();
    if (char* d = ::mkdtemp(tmpl.data())) _dataDir = d;
    DataDirectory::Set(_dataDir);
    Log::SetDebugEnabled(true);
    Random::InitState(seed);
    _log = std::make_unique<LogCapture>();
    _engine = std::make_unique<Engine>();
}

World::~World() {
    _engine->Shutdown();
    _engine.reset();
    Application::ResetForTests();
    CommandLine::Clear();
    Log::SetDebugEnabled(true);
    _log.reset();
    DataDirectory::ResetToDefault();
    std::error_code ec;
    if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ec);
}

void World::Boot() {
    Application::RunBeforeSceneLoad();
    _engine->Scenes().LoadNow(0, LoadSceneMode::Initial);
}

void World::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->Frame(kFrame);
}

bool World::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        _engine->Frame(kFrame);
    }
    // A last look after the final frame, so a condition that it made true still counts.
    return pred();
}

}  // namespace rt::testing
